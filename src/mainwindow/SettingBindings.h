#pragma once

#include "mainwindow/SettingCodecs.h"

#include <memory>
#include <vector>

struct MainControls;

namespace settingbindings {

// Every setting of the schema bound to its control through the codec of its
// form, in the save's order (the order of schema::keys()).
std::vector<std::unique_ptr<SettingCodec>> bind(const MainControls &controls);

} // namespace settingbindings
