/*
 * Folds several entries' choices into one list selection, shifted by one so that 0 can stand for
 * differing entries: choice 3 is selection 4.
 */
#include "files/MultiPropCombo.h"

bool CMultiPropCombo::AddValue(int32_t value) {
    if (!m_bAllSame)
        return false;
    if (m_bFirst) {
        m_bFirst = false;
        m_nValue = value;
        m_nSelection = value + 1;
        return true;
    }
    if (value == m_nValue)
        return true;
    m_nSelection = 0;
    m_bAllSame = false;
    return false;
}

void CMultiPropCombo::Apply(uint8_t& value) const {
    if (m_nSelection > 0 && m_nSelection <= 256)
        value = uint8_t(m_nSelection - 1);
}
