/*
 * Loads the wizard's starting answers from a configuration, which must not be null and whose
 * pointer is kept.
 */
#include "builder/ui/PubWizardData.h"

#include "builder/config/BuildConfig.h"

void CPubWizardData::TakeFrom(CBuildConfig* config) {
    m_pConfig = config;
    m_nSegmentSizeMode = config->SegmentSizeMode;
    m_nCustomSizeUnit = config->CustomSegSizeMode;
    m_nCustomSegSize = config->CustomSegSize;
    m_strOutputFolder = config->OutputFolder;
    m_strSetupFileName = config->Filename;
}
