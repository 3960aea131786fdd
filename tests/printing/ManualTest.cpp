// The manual printed from the help file: its contents must send the reader to the page
// where each topic really is.
#include "printing/Manual.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString helpFileText()
{
    QFile f(QStringLiteral(ZOVIDU_SOURCE_DIR "/help/Zovidu.html"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(Manual, ContentsGiveThePageOfEveryTopicOfTheHelpFile)
{
    const QString html = helpFileText();
    ASSERT_FALSE(html.isEmpty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Zovidu.pdf"));
    const printing::ManualResult result = printing::writeManual(html, pdf, QStringLiteral("1.0.0"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const QStringList pages = testsupport::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), result.pageCount);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Manual")) && pages[0].contains(QStringLiteral("Version 1.0.0")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Contents")));

    // Every heading of the help file is in the contents, in order, with a page that holds it.
    ASSERT_EQ(result.contents.size(), html.count(QStringLiteral("<h2>")));
    int previous = 0;
    for (const printing::ManualTopic& topic : result.contents) {
        SCOPED_TRACE(topic.title.toStdString());
        ASSERT_GE(topic.page, 3);
        ASSERT_LE(topic.page, pages.size());
        EXPECT_GE(topic.page, previous);
        previous = topic.page;
        EXPECT_TRUE(pages[topic.page - 1].contains(topic.title));
        EXPECT_TRUE(pages[1].contains(topic.title));
        // Numbered at the foot as the contents count.
        EXPECT_TRUE(pages[topic.page - 1].contains(QStringLiteral("Zovidu Manual · page %1").arg(topic.page)));
    }
    // The help file's own link list does not appear in the book.
    EXPECT_FALSE(testsupport::pdfText(pdf).contains(QStringLiteral("Contents:")));
}

TEST(Manual, AFolderThatCannotBeWrittenIsReported)
{
    const printing::ManualResult result = printing::writeManual(QStringLiteral("<h2>Topic</h2><p>Text</p>"),
                                                                QStringLiteral("/proc/no/such/Zovidu.pdf"), {});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("/proc/no/such/Zovidu.pdf")));
}

}  // namespace
