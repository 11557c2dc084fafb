/*
 * Wires an avatar picker to a settings store on the base rig's database and to an avatar host in
 * memory, so tests can follow a choice from the picker into stored settings. The picker reads
 * settings and sends patches through two callbacks that reach the store.
 */
#pragma once

#include "support/memory_avatar_host.h"
#include "support/page_database_rig.h"
#include "ui/settings/avatars/avatar_picker.h"
#include "ui/settings/avatars/still_importer.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/settings/settings_store.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tiko::test {

using namespace tiko::ui::settings_avatars;

// The avatar picker over a real settings store and avatars kept in memory.
struct AvatarsRig : PageDatabaseRig {
    AvatarsRig() {
        auto opened = settings::SettingsStore::open(database, broadcaster, log);
        EXPECT_TRUE(opened.ok());
        store = std::move(opened).value();
    }

    // Saves a still avatar through the registry, as the importer does.
    std::string addStillAvatar(const std::string& directory, const std::string& name) {
        auto saved = registry.saveStillAvatar(directory, name, {{"idle", "png", "aWRsZQ=="}});
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : saved.error());
        // On failure the test is marked as failed and gets an empty id, so value() is not called
        // on an error.
        return saved.ok() ? saved.value() : std::string();
    }

    const settings::CharacterSettings& character() const { return store->current().character; }

    MemoryAvatarHost host;
    ui::CharacterLoader loader{host, log};
    ui::AvatarRegistry registry{host, loader, log};
    std::unique_ptr<settings::SettingsStore> store;
    // The store is still null while this member is built, because the constructor body fills it
    // afterwards. The callbacks look it up when called, so that order works.
    AvatarPicker picker{{registry,
                         [this]() -> const settings::AppSettings& { return store->current(); },
                         [this](const settings::Json& patch) { store->update(patch); }, log}};
};

} // namespace tiko::test
