/*
 * Folds the flags of several entries into one state: the first sets it, a differing one makes it
 * mixed from then on, and Apply skips a mixed state.
 */
#include "files/MultiPropCheckbox.h"

bool CMultiPropCheckbox::AddValue(int32_t value) {
    if (m_nCollectedState == mixed)
        return false;
    if (m_bFirst) {
        m_bFirst = false;
        m_nCollectedState = m_nState = value;
        return true;
    }
    if (value == m_nState)
        return true;
    m_nCollectedState = m_nState = mixed;
    return false;
}

void CMultiPropCheckbox::Apply(uint8_t& value) const {
    if (m_nState != mixed)
        value = uint8_t(m_nState);
}
