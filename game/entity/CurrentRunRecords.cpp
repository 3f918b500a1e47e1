/*
 * Finds the book again for each call, with a shared neutral fallback.
 */
#include "entity/CurrentRunRecords.h"

RunRecordServices& CurrentRunRecords::Book() const
{
    static RunRecordServices s_neutral;
    RunRecordBook* book = m_book != nullptr ? m_book() : nullptr;
    return book != nullptr ? *book : s_neutral;
}
