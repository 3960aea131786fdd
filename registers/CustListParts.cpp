/*
 * Switches the address caption and value elements of a customer list report on or off by country
 * code, and sets the postcode and state captions to match.
 */
#include "registers/CustListParts.h"

#include "core/Country.h"
#include "report/Report.h"

namespace registers {

void applyAddressCountryRules(report::Report& r, const QString& countryCode)
{
    using namespace core::country;
    const bool us = countryCode == US;
    const bool showZip = countryCode != NZ;
    const bool showState = us || countryCode == AU || countryCode == UK;
    const auto show = [&r](const char* name, bool on) {
        // Each field has a caption element "qrlb" and a value element "qrdb" of the same name, and
        // both follow the same switch; a name the report lacks is skipped.
        for (const char* prefix : {"qrlb", "qrdb"})
            if (report::Element* e = r.element(QLatin1String(prefix) + QLatin1String(name)))
                e->enabled = on;
    };
    show("AddressLine2", !us);
    show("Zip", showZip);
    show("State", showState);
    if (auto* zip = r.find<report::Label>(QStringLiteral("qrlbZip")))
        zip->caption = us || countryCode == NZ ? QStringLiteral("Zip") : QStringLiteral("Postcode");
    if (auto* state = r.find<report::Label>(QStringLiteral("qrlbState")))
        state->caption = countryCode == UK ? QStringLiteral("County") : QStringLiteral("State");
}

}  // namespace registers
