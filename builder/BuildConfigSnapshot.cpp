/*
 * Keeps the configuration as archive bytes in memory and loads them back through the same
 * Serialize.
 */
#include "builder/BuildConfigSnapshot.h"

#include "builder/config/BuildConfig.h"
#include "platform/Archive.h"

CBuildConfigSnapshot::CBuildConfigSnapshot(CBuildConfig& config) : m_config(config) {
    m_stream.reserve(kGrowth);
    CArchive ar(m_stream, CArchive::store);
    m_config.Serialize(ar);
}

CBuildConfigSnapshot::~CBuildConfigSnapshot() {
    if (!m_restored)
        Restore();
}

void CBuildConfigSnapshot::Restore() {
    // Set before loading, so the destructor never starts a second restore.
    m_restored = true;
    CArchive ar(m_stream, CArchive::load);
    m_config.Serialize(ar);
}
