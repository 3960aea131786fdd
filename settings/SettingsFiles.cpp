/*
 * Builds the paths of the two settings files and the logo inside a data folder. It moves company
 * data between the [Company] section of a settings file and a CompanyData value through tables
 * that pair key names with member pointers. Reading and writing walk the same two tables, so one
 * row covers both directions. readStartupSettings reads both files and falls back to the default
 * margins when the stored pair leaves too little printable height.
 */
#include "settings/SettingsFiles.h"

#include "settings/KeyRanges.h"

namespace settings {

namespace {

// Key names in the order the company data window lists them.
struct CompanyKey {
    const char* key;
    // A pointer to a QString member, so a single loop can read or assign any field named by the
    // row.
    QString core::CompanyData::*field;
};

const CompanyKey kCompanyKeys[] = {
    {"Name", &core::CompanyData::name},       {"Shortname", &core::CompanyData::shortname},
    {"Address", &core::CompanyData::address}, {"City", &core::CompanyData::city},
    {"Zip", &core::CompanyData::zip},         {"State", &core::CompanyData::state},
    {"Phone", &core::CompanyData::phone},     {"Fax", &core::CompanyData::fax},
    {"Email", &core::CompanyData::email},     {"Bank", &core::CompanyData::bank},
};

// The keys an electronic invoice needs. A file that never had them keeps its ten keys
// until one of these is filled in.
const CompanyKey kElectronicInvoiceKeys[] = {
    {"VatNo", &core::CompanyData::vatNo},       {"CountryIso", &core::CompanyData::countryIso},
    {"Currency", &core::CompanyData::currency}, {"IBAN", &core::CompanyData::iban},
    {"BIC", &core::CompanyData::bic},
};

}  // namespace

// Joined with '/' and no check of the folder's own trailing slash, so "/data/" would give a double
// slash.
QString companyFilePath(const QString& dataFolder) { return dataFolder + QLatin1Char('/') + CompanyFileName; }

QString invoiceFilePath(const QString& dataFolder) { return dataFolder + QLatin1Char('/') + InvoiceFileName; }

QString logoFilePath(const QString& dataFolder) { return dataFolder + QStringLiteral("/Logo.bmp"); }

core::CompanyData readCompanyData(const IniFile& file)
{
    core::CompanyData company;
    for (const CompanyKey& k : kCompanyKeys)
        company.*k.field = file.readString(CompanySection, QLatin1String(k.key), QString());
    for (const CompanyKey& k : kElectronicInvoiceKeys)
        company.*k.field = file.readString(CompanySection, QLatin1String(k.key), QString()).trimmed();
    return company;
}

void writeCompanyData(IniFile& file, const core::CompanyData& company)
{
    for (const CompanyKey& k : kCompanyKeys)
        file.writeString(CompanySection, QLatin1String(k.key), company.*k.field);
    for (const CompanyKey& k : kElectronicInvoiceKeys)
        if (!(company.*k.field).isEmpty() || file.hasKey(CompanySection, QLatin1String(k.key)))
            file.writeString(CompanySection, QLatin1String(k.key), company.*k.field);
}

void readStartupSettings(core::StartupValues& values)
{
    // Read-only use: nothing is written back at start.
    const IniFile companyFile(companyFilePath(values.dataFolder));
    values.company = readCompanyData(companyFile);

    const IniFile invoiceFile(invoiceFilePath(values.dataFolder));
    values.envelope = invoiceFile.readString(InvoiceSection, QStringLiteral("Envelope"), QStringLiteral("Right side"));
    values.topMargin = invoiceFile.readInteger(PrintingSection, QStringLiteral("Topmargin"), 10);
    values.bottomMargin = invoiceFile.readInteger(PrintingSection, QStringLiteral("Bottommargin"), 15);
    // When the pair fails the combined check, both margins are reset together, not just one of
    // them. Example: 100 and 100 are each within 0..129, but together they leave 79 mm.
    if (!marginsProblem(values.topMargin, values.bottomMargin).isEmpty()) {
        values.topMargin = 10;  // each margin fits, but together they leave no page
        values.bottomMargin = 15;
    }
}

}  // namespace settings
