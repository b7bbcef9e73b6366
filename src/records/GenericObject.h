#pragma once

#include "core/DateTime.h"
#include "records/FieldValues.h"

#include <cstdint>
#include <string>

/** The planning figures of one generic name; it stores what it is given. */
struct GenericObject {
    bool GenericOrBrand = false;
    double ListCost = 0;
    std::string UOM_ID;
    std::string UOM;
    double ForOrderQuantity = 0;
    double IT = 0;
    double AMC = 0;
    double BOH = 0;
    int16_t LastDeliveryQuantity = 0;
    core::DateTime LastDeliveryDate = records::kDateZero;
    std::string GLCode;
    std::string GenericName;
    double DT = 0;
    double SSL = 0;
};
