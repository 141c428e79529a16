// The shared picture lists: sizes and indices the windows rely on, and a contact sheet
// of every picture saved into the build tree to look at.
#include "widgets/artwork.h"
#include "support/screenshots.h"
#include "windows/main/fm_main.h"

#include <gtest/gtest.h>
#include <QPainter>

namespace {
// True when the pixel at the point is not fully transparent.
bool Opaque(const QPixmap& picture, QPoint at) { return qAlpha(picture.toImage().pixel(at)) > 0; }

// Draws every picture of the three lists onto one sheet in list order, wrapping to a new row when
// the next picture would pass the right edge. Only the height actually used is saved.
void SaveContactSheet()
{
    const TBitmapList* lists[] = {&ButtonPictures(), &YellowPictures(), &GhostPictures()};
    // The 2400-pixel height is spare room; the part below the last row is cut off when saving.
    QImage sheet(1000, 2400, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x1B, 0x2F, 0x5E));
    QPainter painter(&sheet);
    int x = 4, y = 4, rowHeight = 0;
    for (const TBitmapList* list : lists) {
        for (int i = 0; i < list->Count(); ++i) {
            const QPixmap& picture = *list->At(i);
            // At x = 850, for example, a picture 164 pixels wide would end at 1014, past 1000. It
            // therefore starts a new row at x = 4, below the tallest picture of the current row.
            if (x + picture.width() > sheet.width()) {
                x = 4;
                y += rowHeight + 4;
                rowHeight = 0;
            }
            painter.drawPixmap(x, y, picture);
            x += picture.width() + 4;
            rowHeight = std::max(rowHeight, picture.height());
        }
        // Each list starts on a fresh row, after a wider gap of 12 pixels.
        x = 4;
        y += rowHeight + 12;
        rowHeight = 0;
    }
    painter.end();
    sheet.copy(0, 0, sheet.width(), y).save(ScreenshotPath("artwork.png"));
}
}  // namespace

TEST(Artwork, ListsHoldEveryPictureAtItsSize)
{
    struct Range {
        const TBitmapList* list;
        int first, last;
        QSize size;
    };
    // Index 17 of ButtonPictures lies in no range, so its size is not checked; only the total
    // count covers it.
    const Range ranges[] = {
        {&ButtonPictures(), 0, 5, {22, 23}},     {&ButtonPictures(), 6, 13, {50, 50}},
        {&ButtonPictures(), 14, 16, {40, 40}},   {&ButtonPictures(), 18, 18, {6, 40}},
        {&ButtonPictures(), 19, 19, {5, 40}},    {&ButtonPictures(), 20, 22, {40, 40}},
        {&YellowPictures(), 0, 38, {164, 50}},   {&YellowPictures(), 39, 41, {311, 30}},
        {&YellowPictures(), 42, 48, {23, 23}},   {&YellowPictures(), 49, 49, {764, 410}},
        {&YellowPictures(), 50, 50, {764, 350}}, {&YellowPictures(), 51, 54, {18, 10}},
        {&YellowPictures(), 55, 56, {91, 32}},   {&YellowPictures(), 57, 61, {23, 23}},
        {&GhostPictures(), 0, 39, {120, 120}},
    };
    for (const Range& r : ranges)
        for (int i = r.first; i <= r.last; ++i) {
            ASSERT_NE(r.list->At(i), nullptr) << i;
            EXPECT_EQ(r.list->At(i)->size(), r.size) << i;
            // The centre of each picture must be drawn, so a blank picture of the right size still
            // fails.
            EXPECT_TRUE(Opaque(*r.list->At(i), QPoint(r.size.width() / 2, r.size.height() / 2))) << i;
        }
    // Fixed counts make any added or dropped picture fail the test, since such a change would
    // shift the indices that the windows use.
    EXPECT_EQ(ButtonPictures().Count(), 23);
    EXPECT_EQ(YellowPictures().Count(), 62);
    EXPECT_EQ(GhostPictures().Count(), 40);
    SaveContactSheet();
}

TEST(Artwork, FacesDifferByLanguageAndLookAndGhostsBySpecialty)
{
    // Compares pixels through QImage, so two pixmaps with the same content count as the same.
    auto same = [](const TBitmapList& list, int a, int b) { return list.At(a)->toImage() == list.At(b)->toImage(); };
    const TBitmapList& yellow = YellowPictures();
    for (auto [a, b] : {std::pair{15, 33}, {15, 16}, {16, 17}, {6, 21}, {57, 58}, {55, 56}, {6, 15}})
        EXPECT_FALSE(same(yellow, a, b)) << a << " " << b;
    // Up arrows are not the settings gear nor the down arrows; the web button's start
    // and stop faces differ in every look.
    const TBitmapList& buttons = ButtonPictures();
    for (auto [a, b] : {std::pair{12, 8}, {12, 10}, {12, 13}, {20, 14}, {21, 15}, {22, 16}, {22, 21}, {16, 15}})
        EXPECT_FALSE(same(buttons, a, b)) << a << " " << b;
    const TBitmapList& ghosts = GhostPictures();
    // In each group of ten ghosts, 10n to 10n+9, the first differs from the other nine.
    for (int n = 0; n < 4; ++n)
        for (int k = 1; k <= 9; ++k)
            EXPECT_FALSE(same(ghosts, 10 * n, 10 * n + k)) << n << " " << k;
    // The first ghost of each later group differs from ghost 0.
    for (int n = 1; n < 4; ++n)
        EXPECT_FALSE(same(ghosts, 0, 10 * n)) << n;
}

TEST(Artwork, MainWindowOutlineFollowsThePicture)
{
    const QImage& picture = MainWindowPicture();
    ASSERT_EQ(picture.size(), QSize(800, 600));
    const QRegion outline = OutlineOf(picture);
    // The outline must stay clear of column 0 and row 0.
    EXPECT_TRUE(QRect(1, 1, 799, 599).contains(outline.boundingRect()));
    // Corners are cut; the body, the moon under the close button and the roof are inside.
    for (QPoint p : {QPoint(2, 2), QPoint(797, 597), QPoint(100, 20), QPoint(700, 10)})
        EXPECT_FALSE(outline.contains(p)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(400, 300), QPoint(760, 37), QPoint(400, 20), QPoint(20, 545), QPoint(661, 77)})
        EXPECT_TRUE(outline.contains(p)) << p.x() << "," << p.y();
}
