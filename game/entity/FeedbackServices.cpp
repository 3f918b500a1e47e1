/*
 * Keeps one unowned pointer to the installed services and answers with a do-nothing object while
 * it is null.
 */
#include "entity/FeedbackServices.h"

namespace {

FeedbackServices* s_services = nullptr;

} // namespace

void FeedbackServices::Install(FeedbackServices* services)
{
    s_services = services;
}

FeedbackServices& Feedback()
{
    static FeedbackServices s_neutral;
    return s_services != nullptr ? *s_services : s_neutral;
}
