/*
 * Builds a settings page and moves its values between the controls and one build configuration.
 * Exchange runs in both directions: loading copies the configuration into the page's members and
 * on to the controls, and saving goes back the same way. Segment and compression values wait in
 * those members, because the handlers and Validate need them before or after the configuration has
 * them. A click on a segment or compression radio saves the page first and then adjusts the
 * dependent controls. Validate judges values already saved, so a save has to come before it.
 */
#include "builder/ui/BldSettingsSetupFile.h"

#include "builder/config/BuildConfig.h"
#include "common/PathFunctions.h"
#include "common/ui/VRKEdit.h"
#include "platform/FolderPicker.h"
#include "platform/NumberText.h"
#include "platform/qt/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>


namespace {

// The exclusive upper limit of a custom segment, 2147483648 bytes.
constexpr int64_t kTwoGigabytes = int64_t(1) << 31;
constexpr int kWordSizes[] = {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 273};
// Each entry is a power of two: 16 stands for 64 KB, 24 for 16 MB and 30 for 1 GB. The exponent is
// both the item's data and the value stored in the configuration.
constexpr int kDictionaryExponents[] = {16, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

// A value that is not in the list gives index -1 and leaves the list without a selection. The
// page's member still holds that value, so it is saved unchanged unless the user picks another.
void SelectByData(QComboBox* list, int value) {
    list->setCurrentIndex(list->findData(value));
}

// A signed 64-bit decimal number; anything else is refused.
void ExchangeNumber(CDataExchange& dx, QLineEdit* edit, int64_t& value) {
    if (!dx.m_bSaveAndValidate) {
        edit->setText(QString::number(value));
        return;
    }
    // Parsing goes into a local, so refused text leaves the caller's value as it was. The
    // exception carries the edit that caused it.
    const std::string text = FromQt(edit->text().trimmed());
    int64_t number = 0;
    if (!ReadWholeNumber(text, number))
        throw CDataExchangeFailure(edit, "Please enter an integer.");
    value = number;
}

// Selects the whole text so that typing replaces the refused entry.
void Refuse(QLineEdit* edit, const std::string& message) {
    ShowMessage(message, "Notice", MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
}

} // namespace

// Creates and connects the controls but loads no values. The thread list stays empty here because
// its length depends on the compression type.
CBldSettingsSetupFile::CBldSettingsSetupFile(CBuildSettingsContext& context)
    : CBuildSettingsPage("Setup File", "SETUP_FILE", context), m_folder(new CVRKEdit(this)), m_file(new CVRKEdit(this)),
      m_browse(new QPushButton(tr("..."), this)), m_size(new QLineEdit(this)), m_unit(new QComboBox(this)),
      m_dictionaryLabel(new QLabel(tr("&Dictionary size:"), this)), m_dictionary(new QComboBox(this)),
      m_wordSizeLabel(new QLabel(tr("&Word size:"), this)), m_wordSize(new QComboBox(this)),
      m_threadsLabel(new QLabel(tr("CPU &threads:"), this)), m_threads(new QComboBox(this)),
      m_launchUser(new QCheckBox(tr("Collect &launch user information"), this)) {
    m_browse->setToolTip(tr("Browse for an output folder"));
    CompletePaths(m_folder, true);

    auto* location = new QGroupBox(tr("Location"), this);
    auto* grid = new QGridLayout(location);
    grid->addWidget(new QLabel(tr("&Output folder:"), location), 0, 0);
    grid->addWidget(m_folder, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(new QLabel(tr("Setup &filename:"), location), 1, 0);
    grid->addWidget(m_file, 1, 1, 1, 2);
    Body()->addWidget(location);

    auto* size = new QGroupBox(tr("Segment size"), this);
    auto* sizeGrid = new QGridLayout(size);
    // The order is fixed by the stored mode: a radio's index is the value of SegmentSizeMode.
    const char* media[] = {"Single file (Web)", "Smallest segments", "CD (650 MB)", "CD (700 MB)", "DVD", "Custom:"};
    auto* segmentGroup = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        m_segments[i] = new QRadioButton(tr(media[i]), size);
        segmentGroup->addButton(m_segments[i], i);
        sizeGrid->addWidget(m_segments[i], i / 3, i % 3);
        // The clicked signal comes from the user and not from setChecked, so loading the page does
        // not set off a save.
        connect(m_segments[i], &QRadioButton::clicked, this, &CBldSettingsSetupFile::OnSegmentMode);
    }
    // The index is stored as the unit, and Validate relies on this order: 0 bytes, 1 KB, 2 MB.
    m_unit->addItems({tr("bytes"), tr("KB"), tr("MB")});
    sizeGrid->addWidget(m_size, 2, 1);
    sizeGrid->addWidget(m_unit, 2, 2);
    Body()->addWidget(size);

    auto* compression = new QGroupBox(tr("Compression"), this);
    auto* compressionGrid = new QGridLayout(compression);
    // As with the segments, the index of a radio is the compression type that is stored.
    const char* types[] = {"LZMA (low)", "LZMA (high)", "LZMA2 (low)", "LZMA2 (high)"};
    auto* typeGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_types[i] = new QRadioButton(tr(types[i]), compression);
        typeGroup->addButton(m_types[i], i);
        compressionGrid->addWidget(m_types[i], 0, i);
        connect(m_types[i], &QRadioButton::clicked, this, &CBldSettingsSetupFile::OnCompressionType);
    }
    for (int exponent : kDictionaryExponents)
        m_dictionary->addItem(ToQt(CCompressionType::DictionarySizeText(exponent)), exponent);
    for (int word : kWordSizes)
        m_wordSize->addItem(QString::number(word), word);
    compressionGrid->addWidget(m_dictionaryLabel, 1, 0);
    compressionGrid->addWidget(m_dictionary, 1, 1);
    compressionGrid->addWidget(m_wordSizeLabel, 1, 2);
    compressionGrid->addWidget(m_wordSize, 1, 3);
    compressionGrid->addWidget(m_threadsLabel, 2, 0);
    compressionGrid->addWidget(m_threads, 2, 1);
    Body()->addWidget(compression);
    // Exchange does not read these three lists back, so the user's choice goes straight to the
    // member and reaches the configuration with the next save.
    connect(m_dictionary, &QComboBox::activated, this, [this] { m_nDictionary = m_dictionary->currentData().toInt(); });
    connect(m_wordSize, &QComboBox::activated, this, [this] { m_nWordSize = m_wordSize->currentData().toInt(); });
    connect(m_threads, &QComboBox::activated, this, [this] { m_nThreads = m_threads->currentData().toInt(); });

    auto* platform = new QGroupBox(tr("Platform"), this);
    auto* platformRow = new QHBoxLayout(platform);
    // The two radios exclude each other through their common parent, without a button group. Their
    // index is the stored platform value.
    m_platforms[0] = new QRadioButton(tr("&32-bit"), platform);
    m_platforms[1] = new QRadioButton(tr("&64-bit"), platform);
    platformRow->addWidget(m_platforms[0]);
    platformRow->addWidget(m_platforms[1]);
    Body()->addWidget(platform);
    Body()->addWidget(m_launchUser);
    Body()->addStretch(1);
    connect(m_browse, &QPushButton::clicked, this, &CBldSettingsSetupFile::OnBrowse);
}

void CBldSettingsSetupFile::Exchange(CDataExchange& dx, CBuildConfig& config) {
    // The members must be filled before the exchange calls below, which show them. The thread list
    // is left to FillThreadList, which has to build its items first.
    if (!dx.m_bSaveAndValidate) {
        m_nSegmentMode = config.SegmentSizeMode;
        m_nCustomSize = int64_t(config.CustomSegSize);
        m_nCustomUnit = config.CustomSegSizeMode;
        m_nType = config.Compression.GetType();
        m_nDictionary = config.Compression.GetDictionaryExponent();
        m_nWordSize = config.Compression.GetWordSize();
        m_nThreads = config.Compression.GetCPUThreads();
        SelectByData(m_dictionary, m_nDictionary);
        SelectByData(m_wordSize, m_nWordSize);
    }
    DDX_Text(dx, m_folder, config.OutputFolder);
    DDX_Text(dx, m_file, config.Filename);
    DDX_Radio(dx, {m_segments[0], m_segments[1], m_segments[2], m_segments[3], m_segments[4], m_segments[5]},
              m_nSegmentMode);
    // Text that is not a number throws here and ends the save, so the assignments further down do
    // not run.
    ExchangeNumber(dx, m_size, m_nCustomSize);
    DDX_CBIndex(dx, m_unit, m_nCustomUnit);
    DDX_Radio(dx, {m_types[0], m_types[1], m_types[2], m_types[3]}, m_nType);
    DDX_Radio(dx, {m_platforms[0], m_platforms[1]}, config.Platform);
    // The check box is exchanged through an int, and saving reduces the result to 0 or 1.
    int launchUser = config.CollectLaunchUserInfo;
    DDX_Check(dx, m_launchUser, launchUser);
    if (!dx.m_bSaveAndValidate)
        return;
    config.CollectLaunchUserInfo = uint8_t(launchUser != 0);
    config.SegmentSizeMode = m_nSegmentMode;
    // Without segments the configuration gets a zero size and unit, while the members keep what
    // the page shows, so going back to a custom size still finds it.
    if (m_nSegmentMode == CBuildConfig::SEGMENTS_NONE) {
        config.CustomSegSize = 0;
        config.CustomSegSizeMode = 0;
    } else {
        config.CustomSegSize = uint64_t(m_nCustomSize);
        config.CustomSegSizeMode = m_nCustomUnit;
    }
    // The type is negative while no radio is checked; the configuration then keeps its own type.
    if (m_nType >= 0)
        config.Compression.SetType(m_nType);
    config.Compression.SetDictionaryExponent(m_nDictionary);
    config.Compression.SetWordSize(m_nWordSize);
    config.Compression.SetCPUThreads(m_nThreads);
}

// Needs the type and thread count that Exchange has loaded into the members.
void CBldSettingsSetupFile::RefreshControls() {
    FillThreadList();
    UpdateEnabled();
}

void CBldSettingsSetupFile::FillThreadList() {
    m_threads->clear();
    // With no type chosen, the limits of type 0 serve to fill the list.
    const int type = m_nType >= 0 ? m_nType : 0;
    const int maximum = CCompressionType::MaxCPUThreads(type);
    // A count outside 1 to the maximum is replaced by the type's default, not cut to the maximum.
    // Only the member changes here; the configuration follows at the next save.
    if (m_nThreads > maximum || m_nThreads < 1)
        m_nThreads = CCompressionType::DefaultCPUThreads(type);
    for (int i = 1; i <= maximum; ++i)
        m_threads->addItem(QString::number(i), i);
    SelectByData(m_threads, m_nThreads);
}

// Reads the radios themselves, so it is right whether or not the members have been saved. The
// thread list is not touched.
void CBldSettingsSetupFile::UpdateEnabled() {
    const bool custom = m_segments[CBuildConfig::SEGMENTS_CUSTOM]->isChecked();
    m_size->setEnabled(custom);
    m_unit->setEnabled(custom);
    bool typeChosen = false;
    for (QRadioButton* radio : m_types)
        typeChosen = typeChosen || radio->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_dictionaryLabel, m_dictionary, m_wordSizeLabel, m_wordSize})
        w->setEnabled(typeChosen);
}

void CBldSettingsSetupFile::OnSegmentMode() {
    SavePage();
    UpdateEnabled();
}

void CBldSettingsSetupFile::OnCompressionType() {
    // SavePage overwrites m_nType, so the old type must be taken first to tell whether the thread
    // limits may differ.
    const int before = m_nType;
    SavePage();
    if (m_nType != before)
        FillThreadList();
    UpdateEnabled();
}

void CBldSettingsSetupFile::OnBrowse() {
    // Saving first lets the picker start from the folder just typed.
    SavePage();
    CFolderPicker* picker = CFolderPicker::Current();
    CBuildConfig* config = GetShownConfig();
    if (!picker || !config)
        return;
    std::string folder;
    // New dialog style, edit box, file-system folders only.
    if (picker->Pick("Select Folder", PickerStart(config->OutputFolder), 0x51, folder) != 1)
        return;
    // The configuration and the edit are both set, so they agree without another exchange. A
    // cancelled picker changes neither.
    config->OutputFolder = folder;
    m_folder->setText(ToQt(folder));
}

// Stops at the first failure, with the focus on the field concerned. Without a shown configuration
// there is nothing to refuse.
bool CBldSettingsSetupFile::Validate() {
    const CBuildConfig* config = GetShownConfig();
    if (!config)
        return true;
    if (config->OutputFolder.empty()) {
        Refuse(m_folder, "The output folder cannot be empty.");
        return false;
    }
    if (config->Filename.empty()) {
        Refuse(m_file, "The setup filename cannot be empty.");
        return false;
    }
    // The check applies to the expanded name, since the stored text may be valid only after
    // expansion, or stop being so.
    if (!IsValidFileName(Expand(config->Filename))) {
        Refuse(m_file, "The setup filename contains one or more of the following invalid characters:\r\n"
                       "\\, /, :, *, ?, \", <, >, |");
        return false;
    }
    if (m_nSegmentMode != CBuildConfig::SEGMENTS_CUSTOM)
        return true;
    if (m_nCustomSize <= 0) {
        ShowMessage("Custom size must be greater than 0 bytes.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_size->setFocus();
        return false;
    }
    const int64_t unit = m_nCustomUnit == 2 ? 1048576 : m_nCustomUnit == 1 ? 1024 : 1;
    // Dividing the limit avoids the overflow that multiplying a huge size could cause. For MB the
    // limit is 2147483648 / 1048576 = 2048, so 2047 passes and 2048 is refused.
    if (m_nCustomSize >= kTwoGigabytes / unit) {
        ShowMessage("Custom size must be less than 2 GB", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_size->setFocus();
        return false;
    }
    return true;
}
