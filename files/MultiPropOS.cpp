/*
 * Merges the operating-system conditions of several entries into one state per pair and writes the
 * edited states back to each entry. AddValue must run for all entries before Apply is used. Both
 * walk the same pair table, and a state belongs to the pair at its index.
 */
#include "files/MultiPropOS.h"

const std::array<CMultiPropOS::Pair, CMultiPropOS::kPairCount>& CMultiPropOS::Pairs() {
    // The masks of one code never overlap and together fill all 16 bits, as 0x0001, 0x0002 and
    // 0xFFFC do. Reordering the rows changes which pair each state means.
    static const std::array<Pair, kPairCount> pairs = {{
        {OSCODE_WINXP, 0x0001},      {OSCODE_WINXP, 0x0002},      {OSCODE_WINXP, 0xFFFC},
        {OSCODE_WIN2003, 0x0001},    {OSCODE_WIN2003, 0x0002},    {OSCODE_WIN2003, 0x0004},
        {OSCODE_WIN2003, 0xFFF8},    {OSCODE_VISTA, 0x0001},      {OSCODE_VISTA, 0x0002},
        {OSCODE_VISTA, 0x0004},      {OSCODE_VISTA, 0xFFF8},      {OSCODE_WIN2008, 0x0001},
        {OSCODE_WIN2008, 0x0002},    {OSCODE_WIN2008, 0xFFFC},    {OSCODE_WIN7, 0x0001},
        {OSCODE_WIN7, 0x0002},       {OSCODE_WIN7, 0xFFFC},       {OSCODE_WIN2008R2, 0x0001},
        {OSCODE_WIN2008R2, 0x0002},  {OSCODE_WIN2008R2, 0xFFFC},  {OSCODE_WIN8, 0x0001},
        {OSCODE_WIN8, 0xFFFE},       {OSCODE_WIN2012, 0x0001},    {OSCODE_WIN2012, 0xFFFE},
        {OSCODE_WIN81, 0x0001},      {OSCODE_WIN81, 0xFFFE},      {OSCODE_WIN2012R2, 0x0001},
        {OSCODE_WIN2012R2, 0xFFFE},  {OSCODE_WIN10, 0x0001},      {OSCODE_WIN10, 0xFFFE},
        {OSCODE_WIN2016, 0x0001},    {OSCODE_WIN2016, 0xFFFE},    {OSCODE_ANY_FUTURE_OS, 0xFFFF},
    }};
    return pairs;
}

void CMultiPropOS::AddValue(const OSCondition& condition) {
    for (size_t i = 0; i < kPairCount; ++i) {
        const int32_t held = m_Manager.HasCondition(condition, Pairs()[i].code, Pairs()[i].mask) ? every : none;
        // The first entry sets the state outright. Later a difference turns it into some, which
        // equals neither possible value of held and therefore stays.
        if (m_bFirst)
            m_States[i] = held;
        else if (m_States[i] != held)
            m_States[i] = some;
    }
    // Cleared only after the loop, since every pair needs its first value from the same entry.
    m_bFirst = false;
}

void CMultiPropOS::Apply(OSCondition& condition) const {
    for (size_t i = 0; i < kPairCount; ++i) {
        if (m_States[i] == every)
            m_Manager.AddCondition(condition, Pairs()[i].code, Pairs()[i].mask);
        else if (m_States[i] == none)
            m_Manager.RemoveCondition(condition, Pairs()[i].code, Pairs()[i].mask);
    }
}
