// The type page of a License Agreement screen: the agreement, per language from a file or given
// now, plain or HTML; the texts of the agree and disagree options and which one is chosen first.
#pragma once

#include "screenedit/ui/ScreenPropsScrollTextBase.h"

class CScreenPropsLicenseAgreement : public CScreenPropsScrollTextBase {
    Q_OBJECT
public:
    CScreenPropsLicenseAgreement();

    CVRKEdit* AgreeEdit() const { return m_agree; }
    CVRKEdit* DisagreeEdit() const { return m_disagree; }
    // 0 Agree, 1 Disagree.
    QRadioButton* DefaultButton(int index) const { return m_default[index]; }

protected:
    bool ImportOffersHtmlFirst() const override { return false; }

private:
    CVRKEdit* m_agree;
    CVRKEdit* m_disagree;
    QRadioButton* m_default[2];
};
