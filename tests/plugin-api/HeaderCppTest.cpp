// The header serves C++ callers, including the code the protocol generator
// writes (which stores texts in OpcQX_String and frees them with qrv_free).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "qrvPlugin.h"

// These checks run at compile time: a changed size, type or field offset in the header stops the
// build before any test runs.
static_assert(sizeof(OpcQX_Boolean) == 1);
static_assert(sizeof(bool) == 1);
static_assert(sizeof(OpcQX_FILETIME) == 8);
static_assert(std::is_same_v<OpcQX_String, char*>);
static_assert(std::is_same_v<OpcQX_status_t, int32_t>);
static_assert(OPCQX_SUCCESS == 0);
static_assert(offsetof(TagVariantValue, Value) == 8);
static_assert(offsetof(PluginInfo, ProtocolName) == 16);
static_assert(offsetof(PluginInfo, Flags) == 28);

namespace {

// Private data of the sample device. ID is borrowed from the plug-in record, while Mode is a text
// of its own that GeneratedClose must free.
typedef struct {
    OpcQX_String ID;
    OpcQX_Int32 Address;
    OpcQX_String Mode;
} device_D1_data;

// Lines as the protocol generator writes them for a device's init and close.
OpcQX_status_t GeneratedInit(OpcQX_plugin_t* plugin) {
    qrv_DebugMessage(plugin, "plugin: init");
    // Every lock here has its unlock before the return, as the function has a single way out.
    qrv_mutex_lock(plugin);
    qrv_Object* propertiesdevicenode = qrv_getDeviceProperties(plugin);
    device_D1_data* devicedata = (device_D1_data*)qrv_malloc(plugin, sizeof(device_D1_data));
    devicedata->ID = qrv_getPluginID(plugin);
    devicedata->Address = qrv_property_as_int(propertiesdevicenode, "Address", 1);
    // The test adds no Mode property, so the default "auto" comes back, as a block that the caller
    // releases with qrv_free.
    devicedata->Mode = qrv_property_as_string(propertiesdevicenode, "Mode", "auto");
    qrv_setPluginData(plugin, (void*)devicedata);
    char* ID = OpcQX_Null;
    ID = qrv_getPluginID(plugin);
    (void)ID;
    qrv_mutex_unlock(plugin);
    return OPCQX_SUCCESS;
}

OpcQX_status_t GeneratedClose(OpcQX_plugin_t* plugin) {
    qrv_mutex_lock(plugin);
    device_D1_data* devicedata = (device_D1_data*)qrv_getPluginData(plugin);
    // Mode is released before the structure that holds its pointer. ID is left alone, since it
    // belongs to the record.
    if (devicedata->Mode != NULL) {
        qrv_free(plugin, devicedata->Mode);
    }
    qrv_free(plugin, (void*)devicedata);
    qrv_mutex_unlock(plugin);
    return OPCQX_SUCCESS;
}

}  // namespace

TEST(HeaderCpp, GeneratedStyleCodeCompilesAndRuns) {
    OpcQX_plugin_t* plugin = qrv_initPluginData();
    qrv_setPluginID(plugin, "D1");
    qrv_addPluginDeviceProperty(plugin, "Address", "17");
    // The read slot only serves to carry the function: storing it and calling it back shows that
    // generated functions fit the slot's type.
    qrv_setPluginMethodRead(plugin, GeneratedInit);
    ASSERT_EQ(qrv_getPluginMethodRead(plugin)(plugin), OPCQX_SUCCESS);
    auto* data = static_cast<device_D1_data*>(qrv_getPluginData(plugin));
    EXPECT_STREQ(data->ID, "D1");
    EXPECT_EQ(data->Address, 17);
    EXPECT_STREQ(data->Mode, "auto");
    // Closing comes before the release of the record, because GeneratedClose finds its data and
    // its lock through that record.
    EXPECT_EQ(GeneratedClose(plugin), OPCQX_SUCCESS);
    qrv_freePluginData(plugin);
}

TEST(HeaderCpp, ValueObjectLayout) {
    TagVariantValue value;
    // Zeroing the whole object first makes the null check of Data below meaningful.
    std::memset(&value, 0, sizeof value);
    value.Type = OPCQX_TYPE_BYTESTRING;
    value.Value.ByteString.Length = -1;
    EXPECT_EQ(sizeof value.Value, 16u);
    // Int64 and the length of the byte string start at the same address, so writing one overwrites
    // the other. The -1 stored in Length does not reach Data, which stays null.
    EXPECT_EQ(static_cast<void*>(&value.Value.Int64), static_cast<void*>(&value.Value.ByteString.Length));
    EXPECT_EQ(value.Value.ByteString.Data, nullptr);
}
