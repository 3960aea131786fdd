#pragma once

// The values fixed at start that every window reads: country code, folders, company data, envelope side,
// margins and screen size.

#include <QString>

namespace core {

// The company's own name and address, printed on every document.
struct CompanyData {
    QString name;
    QString shortname;
    QString address;
    QString city;
    QString zip;
    QString state;
    QString phone;
    QString fax;
    QString email;
    QString bank;
    // What an electronic invoice needs besides the printed data; empty until the user
    // fills them in.
    QString vatNo;       // with its country prefix, e.g. "SE556677889901"
    QString countryIso;  // ISO 3166-1 alpha-2, e.g. "SE"
    QString currency;    // ISO 4217; empty means the country's own currency
    QString iban;
    QString bic;
};

// Values fixed when the program starts and read by every window for the whole run.
// Only the company data window and program setup change some of them later.
struct StartupValues {
    QString countryCode = QStringLiteral("Other");
    QString programFolder;  // the current folder at start, not the program file's folder
    QString helpFolder;     // programFolder + "/Help"
    QString dataFolder;     // programFolder + "/Databases"
    CompanyData company;
    QString envelope = QStringLiteral("Right side");
    int topMargin = 10;     // millimetres
    int bottomMargin = 15;  // millimetres
    int usableScreenHeight = 0;
    int screenWidth = 0;

    // Sets the three folders from the program folder; no separator is added or removed
    // beyond the one before each subfolder name.
    void setProgramFolder(const QString& folder);
};

// The process-wide start-up values.
StartupValues& startupValues();

}  // namespace core
