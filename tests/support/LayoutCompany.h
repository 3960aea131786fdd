#pragma once

// The company and formats the printed layouts are measured with.

#include "core/StartupValues.h"
#include "core/SystemFormats.h"

namespace testsupport {

// Makes `programFolder` the program's folder, Northwind Traders of Springfield the company
// (every printed field filled, none of the e-invoice ones) and dates print as 2004-05-17.
inline void useLayoutCompany(const QString& programFolder)
{
    core::StartupValues& v = core::startupValues();
    v.setProgramFolder(programFolder);
    v.company = core::CompanyData{};
    v.company.name = QStringLiteral("Northwind Traders");
    v.company.shortname = QStringLiteral("NORTHWIND");
    v.company.address = QStringLiteral("12 Harbour Street");
    v.company.city = QStringLiteral("Springfield");
    v.company.zip = QStringLiteral("62701");
    v.company.state = QStringLiteral("IL");
    v.company.phone = QStringLiteral("555-0100");
    v.company.fax = QStringLiteral("555-0101");
    v.company.email = QStringLiteral("sales@northwind.test");
    v.company.bank = QStringLiteral("Bank of Springfield 1234-5678");
    core::SystemFormats formats;
    formats.shortDateFormat = QStringLiteral("yyyy-MM-dd");
    core::setSystemFormats(formats);
}

}  // namespace testsupport
