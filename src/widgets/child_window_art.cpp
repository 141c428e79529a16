/*
 * Draws the child windows' picture lists from SVG templates in the child_windows resource. Artwork
 * reads a template's raw bytes. Render replaces "@NAME@" placeholders byte for byte and unescaped,
 * so a value can be a colour, a number or a whole SVG fragment, then draws the result into a
 * transparent pixmap. Each Draw function clears its list first and refills it in a fixed order,
 * and that order fixes the indices.
 */
#include "widgets/child_window_art.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QSvgRenderer>

#include <utility>
#include <vector>

// The artwork lives in a resource of the static core library; make sure it is linked.
static void InitChildArtwork() { Q_INIT_RESOURCE(child_windows); }

namespace {
using Substitutions = std::vector<std::pair<const char*, QByteArray>>;

QByteArray Artwork(const char* name)
{
    // The comma expression calls InitChildArtwork once, on the first call to Artwork.
    static const bool initialised = (InitChildArtwork(), true);
    Q_UNUSED(initialised);
    QFile file(QStringLiteral(":/child/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QPixmap Render(QByteArray svg, QSize size, const Substitutions& substitutions = {})
{
    // Every occurrence is replaced, in list order, so a value that contains a later placeholder
    // gets replaced too.
    for (const auto& [placeholder, value] : substitutions)
        svg.replace(placeholder, value);
    // The pixmap is cleared to transparent before drawing, so only the SVG's own shapes show.
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

QPixmap Tab(int ghost, bool russian, bool highlighted)
{
    const Substitutions colours =
        highlighted ? Substitutions{{"@TOP@", "#fff0a0"}, {"@BOTTOM@", "#ffb300"}, {"@RIM@", "#fff6cf"}}
                    : Substitutions{{"@TOP@", "#c8952a"}, {"@BOTTOM@", "#6e4508"}, {"@RIM@", "#e7b53c"}};
    QPixmap face = Render(Artwork("tab.svg"), QSize(82, 42), colours);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(highlighted ? QColor(0x3a, 0x22, 0x00) : QColor(0xff, 0xf3, 0xc4));
    const QString word = russian ? QStringLiteral("Призрак") : QStringLiteral("Ghost");
    // The label, "Ghost 3" or the Russian word with the number, is painted as text over the
    // rendered face, centred in a box that starts 4 pixels down.
    painter.drawText(QRect(0, 4, 82, 36), Qt::AlignCenter, word + QLatin1Char(' ') + QString::number(ghost));
    return face;
}

// The icon file's whole text is inserted at @ICON@, so the tile template embeds the icon's SVG.
QPixmap Tile(const char* icon) { return Render(Artwork("tile.svg"), QSize(90, 90), {{"@ICON@", Artwork(icon)}}); }

QPixmap Arrow(bool down, bool hovered)
{
    Substitutions subs = hovered ? Substitutions{{"@TOP@", "#fff0a0"}, {"@BOTTOM@", "#ffb300"}, {"@RIM@", "#fff6cf"}}
                                 : Substitutions{{"@TOP@", "#ffd45a"}, {"@BOTTOM@", "#c98200"}, {"@RIM@", "#7a4a06"}};
    // Up and down share arrow.svg and differ only in @ROT@: 180 for down and 0 for up.
    subs.push_back({"@ROT@", down ? "180" : "0"});
    return Render(Artwork("arrow.svg"), QSize(21, 30), subs);
}
}  // namespace

void DrawYellowMenu(TBitmapList& list)
{
    list.Clear();
    // Index 0 is the strip. The tab of ghost g sits at 1 + 16 * highlighted + 8 * russian + (g -
    // 1), so the highlighted English tab of ghost 3 is 1 + 16 + 0 + 2 = 19.
    list.Add(Render(Artwork("tab_strip.svg"), QSize(764, 42)));
    for (bool highlighted : {false, true})
        for (bool russian : {false, true})
            for (int ghost = 1; ghost <= 8; ++ghost)
                list.Add(Tab(ghost, russian, highlighted));
}

void DrawGhostPassport(TBitmapList& list)
{
    list.Clear();
    const std::pair<int, const char*> pictures[] = {
        {0, "icon_none.svg"},     {1, "icon_clock.svg"},    {2, "icon_night.svg"},      {3, "icon_day.svg"},
        {4, "icon_timer.svg"},    {5, "icon_random.svg"},   {11, "icon_doorman.svg"},   {12, "icon_electrician.svg"},
        {13, "icon_plumber.svg"}, {14, "icon_postman.svg"}, {15, "icon_pedestrian.svg"}};
    // There are 23 slots but only 11 are filled; slots 6..10 and 16..22 stay null pixmaps so the
    // filled ones keep their indices.
    std::vector<QPixmap> all(23);
    for (const auto& [index, icon] : pictures)
        all[size_t(index)] = Tile(icon);
    for (const QPixmap& picture : all)
        list.Add(picture);
}

void DrawScroll(TBitmapList& list)
{
    list.Clear();
    list.Add(Render(Artwork("scroll_track.svg"), QSize(21, 32)));
    // Index = 1 + 2 * hovered + down: 1 is up, 2 down, 3 hovered up and 4 hovered down.
    list.Add(Arrow(false, false));
    list.Add(Arrow(true, false));
    list.Add(Arrow(false, true));
    list.Add(Arrow(true, true));
}

void DrawGhostFoto(TBitmapList& list)
{
    // Eight different ghosts: tint, pose, mouth and headwear.
    struct Ghost {
        const char* body;
        const char* shade;
        const char* tilt;
        const char* dx;
        const char* mouth;
        const char* hat;
    };
    // The mouth strings are SVG path data and the hats are SVG fragments, both inserted raw into
    // the photo template; the four ghosts without a hat get no hat markup.
    const char* oval = "M40 52 a5 6 0 0 0 10 0 a5 6 0 0 0 -10 0 z";
    const char* grin = "M36 50 q9 9 18 0 q-9 4 -18 0 z";
    const char* frown = "M37 56 q8 -7 16 0 q-8 -3 -16 0 z";
    const char* small = "M42 51 h6 v3 h-6 z";
    const Ghost ghosts[] = {
        {"#f4fbff", "#9fc4ff", "0", "0", oval, ""},
        {"#e9ffe9", "#7fdc9a", "-6", "-2", grin,
         "<path d='M30 22 l15 -14 15 14 z' fill='#d9342b' stroke='#5a3300' stroke-width='1.5'/>"},
        {"#fff7e0", "#ffcc66", "5", "2", frown, ""},
        {"#f2e9ff", "#b79cff", "-3", "0", small,
         "<rect x='31' y='14' width='28' height='5' rx='2' fill='#222'/><rect x='36' y='2' width='18' "
         "height='13' fill='#222'/>"},
        {"#e6f7ff", "#6fc3ff", "7", "1", grin, ""},
        {"#fff0f0", "#ff9c9c", "-7", "-1", oval,
         "<circle cx='45' cy='16' r='5' fill='#ffcc33' stroke='#5a3300' stroke-width='1.2'/>"},
        {"#f7f7f7", "#bdbdbd", "2", "0", frown,
         "<path d='M28 24 q17 -14 34 0 z' fill='#2a55a0' stroke='#5a3300' stroke-width='1.2'/>"},
        {"#fffbd9", "#ffd45a", "-4", "1", small, ""},
    };
    list.Clear();
    // A null picture at 0 puts ghost k at index k, for k in 1..8.
    list.Add(QPixmap());
    for (int k = 1; k <= 8; ++k) {
        const Ghost& g = ghosts[k - 1];
        // @NUM@ receives the ghost's number as decimal text.
        list.Add(Render(Artwork("ghost_photo.svg"), QSize(90, 90),
                        {{"@BODY@", g.body},
                         {"@SHADE@", g.shade},
                         {"@TILT@", g.tilt},
                         {"@DX@", g.dx},
                         {"@MOUTH@", g.mouth},
                         {"@HAT@", g.hat},
                         {"@NUM@", QByteArray::number(k)}}));
    }
}

// Renders row_panel.svg stretched to whatever size the caller gives.
QPixmap RowPanelPicture(QSize size) { return Render(Artwork("row_panel.svg"), size); }
