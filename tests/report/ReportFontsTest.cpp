// Reports ask for "Arial" and "Times New Roman"; on Linux fontconfig must hand out their
// metric twins from fonts-liberation, also offscreen, or every position in mm would drift.
#include "report/Elements.h"
#include "report/Report.h"
#include "report/TextLayout.h"
#include "support/PdfTools.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FontCase {
    const char* asked;
    const char* resolved;
};

const FontCase kFontCases[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}};

TEST(ReportFonts, ArialAndTimesNewRomanResolveToTheirLiberationTwins)
{
    for (const FontCase& c : kFontCases) {
        SCOPED_TRACE(c.asked);
        const QFont asked = report::font(QString::fromLatin1(c.asked), 10, report::Bold);
        EXPECT_EQ(QFontInfo(asked).family(), QString::fromLatin1(c.resolved));
        // Same metrics as the twin asked for by its own name.
        const QFontMetricsF viaAlias(report::unitFont(asked));
        const QFontMetricsF direct(report::unitFont(report::font(QString::fromLatin1(c.resolved), 10, report::Bold)));
        EXPECT_DOUBLE_EQ(viaAlias.horizontalAdvance(QStringLiteral("Invoice 1047")),
                         direct.horizontalAdvance(QStringLiteral("Invoice 1047")));
    }
}

TEST(ReportFonts, PdfEmbedsTheLiberationFonts)
{
    report::Report r;
    report::Band* detail = r.addBand(report::BandKind::Detail, 10);
    detail->addLabel(QStringLiteral("sans"), QStringLiteral("Arial text"), 0, 0);
    report::Label* serif = detail->addLabel(QStringLiteral("serif"), QStringLiteral("Times text"), 0, 5);
    serif->font = report::font(QStringLiteral("Times New Roman"), 8);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    ASSERT_TRUE(r.exportPdf(pdf));
    const QString fonts = testsupport::pdfFonts(pdf);
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif"))) << fonts.toStdString();
}

}  // namespace
