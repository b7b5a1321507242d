/*
 * Checks how a remote volume forms its key from an optional identifier and an optional number, and
 * that its identity follows that key rather than its position or the controller above it.
 */
#include <gtest/gtest.h>

#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

TEST(RemoteVolumeTest, KeyTable)
{
    // A missing number drops the V part, while a missing identifier leaves RV: empty but keeps the
    // V part.
    const struct {
        const char* identifier;
        const char* number;
        const char* key;
    } rows[] = {
        {"U1", "5", "RV:U1,V:5"},
        {"U1", nullptr, "RV:U1"},
        {nullptr, "5", "RV:,V:5"},
        {nullptr, nullptr, "RV:"},
    };
    for (const auto& row : rows) {
        DevicePtr volume = make(newRemoteVolume(row.identifier, row.number));
        EXPECT_EQ(row.key, volume->GetKey());
        EXPECT_EQ(Interface::StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME,
                  volume->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
    }
}

TEST(RemoteVolumeTest, IdentityByKeyWhereverTheVolumeSits)
{
    TestTree tree;
    DevicePtr root = tree.root;
    // The two volumes sit under different controllers, yet they are the same device, and the key
    // carries no controller part.
    DevicePtr first = add(add(root, make(newController("1"))), make(newRemoteVolume("U1", "5")));
    DevicePtr second = add(add(root, make(newController("2"))), make(newRemoteVolume("U1", "5")));
    EXPECT_EQ("RV:U1,V:5", first->GetKey());
    EXPECT_TRUE(first->IsSameDevice(second.get()));
    EXPECT_TRUE(make(newRemoteVolume(nullptr, nullptr))->IsSameDevice(make(newRemoteVolume(nullptr, nullptr)).get()));
    EXPECT_FALSE(first->IsSameDevice(make(newRemoteVolume("U1", nullptr)).get()));

    // Same identifier and a published number 5, but a storage volume is another kind, so it is not
    // the same device.
    DevicePtr storageVolume = make(new Schema::StorageVolume("r", "U1", "", ""));
    Schema::publishText(*storageVolume, Interface::StorageMod::RemoteVolume::ATTR_NAME_VOLUME_NUMBER, "5");
    EXPECT_FALSE(first->IsSameDevice(storageVolume.get()));
    EXPECT_FALSE(first->IsSameDevice(make(new Schema::LogicalDrive(5, "r")).get()));
    EXPECT_FALSE(first->IsSameDevice(nullptr));
}
