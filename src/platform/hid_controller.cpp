/*
 * Holds one process-wide factory: while it is non-empty CreateHidController calls it, otherwise it
 * builds the hidapi controller.
 */
#include "platform/hid_controller.h"

#include "platform/hidapi_controller.h"

#include <utility>

namespace {
HidControllerFactory& Factory()
{
    static HidControllerFactory factory;
    return factory;
}
}  // namespace

std::unique_ptr<HidDeviceController> CreateHidController()
{
    if (Factory())
        return Factory()();
    return HidapiController::Create();
}

HidControllerFactory SetHidControllerFactory(HidControllerFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}
