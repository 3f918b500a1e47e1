/*
 * Picks the record that every forwarded call goes to, asking the lookup afresh each time so that
 * no pointer to an ended game is kept.
 */
#include "entity/RunningFeedback.h"

FeedbackRecord& RunningFeedback::Record() const
{
    static FeedbackRecord s_unheld;
    FeedbackRecord* record = m_record != nullptr ? m_record() : nullptr;
    return record != nullptr ? *record : s_unheld;
}
