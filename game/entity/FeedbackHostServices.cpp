/*
 * Keeps a non-owning pointer to the installed host, with a neutral static one as fallback.
 */
#include "entity/FeedbackHostServices.h"

namespace {

FeedbackHostServices* s_host = nullptr;

} // namespace

void FeedbackHostServices::Install(FeedbackHostServices* host)
{
    s_host = host;
}

FeedbackHostServices& FeedbackHost()
{
    static FeedbackHostServices s_neutral;
    return s_host != nullptr ? *s_host : s_neutral;
}
