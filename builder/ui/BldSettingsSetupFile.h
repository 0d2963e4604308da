// The Build Settings page of the setup file: its name and output folder, segments, compression,
// target platform and the launch-user option of one configuration.
#pragma once

#include "builder/ui/BuildSettingsPage.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CBldSettingsSetupFile : public CBuildSettingsPage {
    Q_OBJECT
public:
    explicit CBldSettingsSetupFile(CBuildSettingsContext& context);

    // The accessors hand out controls that stay owned by the page.
    QLineEdit* FolderEdit() const { return m_folder; }
    QLineEdit* FileEdit() const { return m_file; }
    // The mode indexes the array directly, so it must be 0 to 5; likewise the type must be 0 to 3
    // and the platform 0 or 1.
    QRadioButton* SegmentRadio(int mode) const { return m_segments[mode]; }
    QLineEdit* SizeEdit() const { return m_size; }
    QComboBox* UnitList() const { return m_unit; }
    QRadioButton* CompressionRadio(int type) const { return m_types[type]; }
    QComboBox* DictionaryList() const { return m_dictionary; }
    QComboBox* WordSizeList() const { return m_wordSize; }
    QComboBox* ThreadList() const { return m_threads; }
    QRadioButton* PlatformRadio(int platform) const { return m_platforms[platform]; }
    QCheckBox* LaunchUserCheck() const { return m_launchUser; }
    QPushButton* BrowseButton() const { return m_browse; }

    void OnBrowse();

protected:
    void Exchange(CDataExchange& dx, CBuildConfig& config) override;
    void RefreshControls() override;
    bool Validate() override;

private:
    // Rebuilds the list for the current type and may change m_nThreads to fit it.
    void FillThreadList();
    void UpdateEnabled();
    void OnSegmentMode();
    void OnCompressionType();

    QLineEdit* m_folder;
    QLineEdit* m_file;
    QPushButton* m_browse;
    // Indexed by the stored segment mode.
    QRadioButton* m_segments[6];
    QLineEdit* m_size;
    QComboBox* m_unit;
    // Indexed by the stored compression type.
    QRadioButton* m_types[4];
    QLabel* m_dictionaryLabel;
    QComboBox* m_dictionary;
    QLabel* m_wordSizeLabel;
    QComboBox* m_wordSize;
    QLabel* m_threadsLabel;
    QComboBox* m_threads;
    QRadioButton* m_platforms[2];
    QCheckBox* m_launchUser;

    // The page's values that are checked or fitted before they reach the configuration.
    int m_nSegmentMode = 0;
    // Counted in m_nCustomUnit, not in bytes: 5 with unit 2 means 5 MB.
    int64_t m_nCustomSize = 0;
    int m_nCustomUnit = 0;
    // Negative when no type is chosen.
    int m_nType = 0;
    // A power of two, so 24 means 16 MB.
    int m_nDictionary = 24;
    int m_nWordSize = 32;
    // Kept between 1 and the type's maximum by FillThreadList.
    int m_nThreads = 2;
};
