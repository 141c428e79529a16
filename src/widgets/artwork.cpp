/*
 * Renders the program's pictures from SVG templates in the artwork resource. Each template is
 * read, its "{{KEY}}" placeholders are filled with HTML-escaped values, and it is drawn into a
 * transparent image. The private helpers combine these into numbered lists of window buttons,
 * yellow faces and ghosts, where the order of the Add calls is the index every caller relies on.
 * Each list and each single picture is a function-local static, built on first use and kept for
 * the rest of the run.
 */
#include "widgets/artwork.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The static's initialiser runs exactly once, and C++ makes that first run thread-safe, so later
// calls do nothing.
static void InitArtworkResource()
{
    // The resource lives in a static library: pull it in explicitly.
    static const bool done = [] {
        Q_INIT_RESOURCE(artwork);
        return true;
    }();
    (void)done;
}

namespace {
QByteArray ArtworkSource(const QString& name, const ArtworkFill& fill)
{
    InitArtworkResource();
    QFile file(QStringLiteral(":/art/%1.svg").arg(name));
    // A missing file yields an empty source, which the renderer rejects, leaving a transparent
    // picture.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Escaping keeps a label such as "A & B" from breaking the XML. Every occurrence of a key is
    // replaced, and placeholders without a value stay in the text.
    for (const auto& [key, value] : fill)
        text.replace(QStringLiteral("{{%1}}").arg(key), value.toHtmlEscaped());
    return text.toUtf8();
}

QPixmap Render(const QString& name, QSize size, const ArtworkFill& fill = {})
{
    // The image is converted only after rendering, so the same templates serve both QImage and
    // QPixmap callers.
    return QPixmap::fromImage(RenderArtwork(name, size, fill));
}

// A picture drawn over another one of the same size.
QPixmap Layered(std::initializer_list<QImage> layers, double firstOpacity = 1.0)
{
    // The first layer sets the size, so the list must not be empty; later layers are drawn at the
    // top left without scaling.
    QImage result(layers.begin()->size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    bool first = true;
    for (const QImage& layer : layers) {
        // Only the first layer takes firstOpacity: with {body, feature} at 0.35 the body fades
        // while the feature stays opaque.
        painter.setOpacity(first ? firstOpacity : 1.0);
        // Later layers draw over earlier ones, so a prop or bubble sits on top.
        painter.drawImage(0, 0, layer);
        first = false;
    }
    painter.end();
    return QPixmap::fromImage(result);
}

// Looks of a round window button: idle, hovered, pressed.
struct ButtonLook {
    const char* fill;
    const char* rim;
    const char* glyph;
};
// These colour triples fill the FILL, RIM and GLYPH placeholders.
constexpr ButtonLook kButtonIdle{"#FBAD2E", "#8D5010", "#271D52"};
constexpr ButtonLook kButtonHover{"#FFE07A", "#C0282D", "#C0282D"};
constexpr ButtonLook kButtonPressed{"#E8950F", "#8D5010", "#FFF6C8"};

ArtworkFill ButtonFill(const ButtonLook& look, const char* shape = "")
{
    return {{QStringLiteral("FILL"), QLatin1String(look.fill)},
            {QStringLiteral("RIM"), QLatin1String(look.rim)},
            {QStringLiteral("GLYPH"), QLatin1String(look.glyph)},
            {QStringLiteral("SHAPE"), QLatin1String(shape)}};
}

QPixmap RoundButton(const char* glyph, QSize size, const ButtonLook& look)
{
    // The glyph picks the template: "help" renders button_help.svg in the look's three colours.
    return Render(QStringLiteral("button_%1").arg(QLatin1String(glyph)), size, ButtonFill(look));
}

// A round button with a stroked glyph, in the style of the client server window's buttons.
QPixmap StrokedButton(const char* shape, QSize size, const ButtonLook& look)
{
    // All stroked buttons share one template; the SVG path passed as shape supplies the stop or
    // start glyph.
    return Render(QStringLiteral("net_round_button"), size, ButtonFill(look, shape));
}

// Yellow button faces come in threes: idle, hovered, pressed.
QPixmap YellowFace(const QString& label, int look)
{
    // Look 0, 1 and 2 index these arrays as idle, hovered and pressed, so it must stay in 0..2.
    static const char* const tops[] = {"#FFD970", "#FFE89A", "#E8950F"};
    static const char* const bottoms[] = {"#F2A20E", "#FFBE37", "#FFD970"};
    static const char* const inks[] = {"#271D52", "#C0282D", "#271D52"};
    // The pressed face gets TEXTY 33.5 instead of 32.5.
    return Render(QStringLiteral("yellow_button"), QSize(164, 50),
                  {{QStringLiteral("TOP"), QLatin1String(tops[look])},
                   {QStringLiteral("BOTTOM"), QLatin1String(bottoms[look])},
                   {QStringLiteral("INK"), QLatin1String(inks[look])},
                   {QStringLiteral("TEXTY"), look == 2 ? QStringLiteral("33.5") : QStringLiteral("32.5")},
                   {QStringLiteral("LABEL"), label}});
}

QPixmap Knob(const char* colour)
{
    return Render(QStringLiteral("knob"), QSize(23, 23), {{QStringLiteral("FILL"), QLatin1String(colour)}});
}

QPixmap Check(bool on, const char* rim)
{
    return Render(on ? QStringLiteral("check_on") : QStringLiteral("check_off"), QSize(23, 23),
                  {{QStringLiteral("RIM"), QLatin1String(rim)}});
}

QPixmap EndMark(const char* text)
{
    return Render(QStringLiteral("end_mark"), QSize(18, 10), {{QStringLiteral("TEXT"), QLatin1String(text)}});
}

TBitmapList MakeButtonPictures()
{
    // The indices in the trailing comments are what windows pass to At; inserting an entry shifts
    // every later one.
    TBitmapList list;
    const QSize small(22, 23), large(50, 50);
    list.Add(RoundButton("help", small, kButtonIdle));       // 0
    list.Add(RoundButton("help", small, kButtonHover));      // 1
    list.Add(RoundButton("internet", small, kButtonIdle));   // 2
    list.Add(RoundButton("internet", small, kButtonHover));  // 3
    list.Add(RoundButton("min", small, kButtonIdle));        // 4
    list.Add(RoundButton("min", small, kButtonHover));       // 5
    // The large close and settings buttons are added hovered first and idle second, unlike the
    // rows around them.
    list.Add(RoundButton("close", large, kButtonHover));     // 6 hovered
    list.Add(RoundButton("close", large, kButtonIdle));      // 7 idle
    list.Add(RoundButton("setting", large, kButtonHover));   // 8 hovered
    list.Add(RoundButton("setting", large, kButtonIdle));    // 9 idle
    // 10 / 11 and 12 / 13: the down and up arrows of the ghost settings and web access
    // windows' small pickers, idle / hovered.
    list.Add(RoundButton("down", large, kButtonIdle));   // 10 idle
    list.Add(RoundButton("down", large, kButtonHover));  // 11 hovered
    list.Add(RoundButton("up", large, kButtonIdle));     // 12 idle
    list.Add(RoundButton("up", large, kButtonHover));    // 13 hovered
    // The web listener's start / stop button, 40 x 40: 14..16 its stop face while the
    // listener runs, 20..22 its start face, each pressed, hovered, idle; 18 / 19 the
    // pieces at its sides. 17 is not used.
    const QSize connect(40, 40);
    const char* const stop = "M18 18 H32 V31 H18 Z";
    const char* const start = "M20 15.5 L34 24.5 L20 33.5 Z";
    list.Add(StrokedButton(stop, connect, kButtonPressed));        // 14
    list.Add(StrokedButton(stop, connect, kButtonHover));          // 15
    list.Add(StrokedButton(stop, connect, kButtonIdle));           // 16
    // This null picture keeps 18..22 at their indices; At(17) returns it rather than nullptr.
    list.Add(QPixmap());                                           // 17
    list.Add(Render(QStringLiteral("side_piece"), QSize(6, 40)));  // 18 left
    list.Add(Render(QStringLiteral("side_piece"), QSize(5, 40)));  // 19 right
    list.Add(StrokedButton(start, connect, kButtonPressed));       // 20
    list.Add(StrokedButton(start, connect, kButtonHover));         // 21
    list.Add(StrokedButton(start, connect, kButtonIdle));          // 22
    return list;
}

TBitmapList MakeYellowPictures()
{
    TBitmapList list;
    // 0..35: six faces in English, then the same six in Russian; 36..38 a blank face.
    const char* const english[] = {"OK", "Cancel", "Close", "Reset", "Stop", "Start"};
    const char* const russian[] = {"ОК", "Закрыть", "Отмена", "Сброс", "Стоп", "Старт"};
    // A face's index is its label position * 3 + look, with the Russian block offset by 18.
    // English "Close" at position 2 gives 6, and Russian position 5 gives 18 + 15 = 33.
    for (const char* label : english)
        for (int look = 0; look < 3; ++look)
            list.Add(YellowFace(QString::fromUtf8(label), look));
    for (const char* label : russian)
        for (int look = 0; look < 3; ++look)
            list.Add(YellowFace(QString::fromUtf8(label), look));
    for (int look = 0; look < 3; ++look)
        list.Add(YellowFace(QString(), look));
    // 39..41: slider tracks.
    for (const char* colour : {"#FBAD2E", "#FFD970", "#8D5010"})
        list.Add(Render(QStringLiteral("track"), QSize(311, 30), {{QStringLiteral("FILL"), QLatin1String(colour)}}));
    // 42..44: the slider knob at its left end, in between, at its right end; 45..48 spare knobs.
    for (const char* colour : {"#FFD970", "#FBAD2E", "#F07C0E", "#FFE89A", "#FFD970", "#E8950F", "#C77A0E"})
        list.Add(Knob(colour));
    // 49, 50: window backgrounds.
    list.Add(Render(QStringLiteral("panel_background"), QSize(764, 410)));
    list.Add(Render(QStringLiteral("panel_background"), QSize(764, 350)));
    // 51, 52: the end marks of the on/off switch; 53, 54 the same in dark.
    list.Add(EndMark("0"));
    list.Add(EndMark("1"));
    list.Add(EndMark("-"));
    list.Add(EndMark("+"));
    // 55, 56: the on/off switch.
    list.Add(Render(QStringLiteral("switch_on"), QSize(91, 32)));
    list.Add(Render(QStringLiteral("switch_off"), QSize(91, 32)));
    // 57, 58: check image off / on; 59..61 hovered variants.
    list.Add(Check(false, "#8D5010"));
    // Check indices: 57 off and 58 on with the brown rim, 59 off and 60 on with the red rim, 61
    // off with the dark rim.
    list.Add(Check(true, "#8D5010"));
    list.Add(Check(false, "#C0282D"));
    list.Add(Check(true, "#C0282D"));
    list.Add(Check(false, "#271D52"));
    return list;
}

struct GhostCharacter {
    const char* body;
    const char* shade;
    const char* cheek;
};
// Indexed by ghost number minus one, for ghosts 1..4.
constexpr GhostCharacter kCharacters[4] = {
    {"#F4F8FF", "#B8CCEB", "#F7B6C2"},
    {"#E9F7F0", "#A9D8C2", "#F4A6A6"},
    {"#FFF6E6", "#E6CFA3", "#F6A98F"},
    {"#F1EDFF", "#C2B6EE", "#F3B0D6"},
};

TBitmapList MakeGhostPictures()
{
    TBitmapList list;
    const QSize size(120, 120);
    // Ghost n, variant k lands at (n - 1) * 10 + k, so ghost 3 with the plumber, k 3, is entry 23.
    for (int n = 1; n <= 4; ++n) {
        const GhostCharacter& c = kCharacters[n - 1];
        // Body and feature are rendered once per ghost and shared by its ten entries; the feature
        // template is chosen by ghost number.
        const QImage body = RenderArtwork(QStringLiteral("ghost_body"), size,
                                          {{QStringLiteral("BODY"), QLatin1String(c.body)},
                                           {QStringLiteral("SHADE"), QLatin1String(c.shade)},
                                           {QStringLiteral("CHEEK"), QLatin1String(c.cheek)}});
        const QImage feature = RenderArtwork(QStringLiteral("ghost_feature_%1").arg(n), size);
        // k 0: no specialty; 1..5 doorman, electrician, plumber, postman, pedestrian.
        list.Add(Layered({body, feature}));
        // Props 1..5 come from ghost_prop_1..5, drawn over body and feature.
        for (int k = 1; k <= 5; ++k)
            list.Add(Layered({body, feature, RenderArtwork(QStringLiteral("ghost_prop_%1").arg(k), size)}));
        // k 6, 7: fading out and half faded.
        list.Add(Layered({body, feature}, 0.35));
        list.Add(Layered({body, feature}, 0.65));
        // k 8, 9: greeting the user, Russian and English.
        for (const char* word : {"Бу!", "Boo!"})
            list.Add(Layered({body, feature,
                              RenderArtwork(QStringLiteral("ghost_bubble"), size,
                                            {{QStringLiteral("WORD"), QString::fromUtf8(word)}})}));
    }
    return list;
}
}  // namespace

QImage RenderArtwork(const QString& name, QSize size, const ArtworkFill& fill)
{
    // The image is transparent before drawing, so an invalid or missing template still returns a
    // picture of the requested size.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(ArtworkSource(name, fill));
    if (renderer.isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The SVG is drawn into the whole requested rectangle.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}

const TBitmapList& ButtonPictures()
{
    // Built on the first call; QPixmap needs an existing QGuiApplication, so no call may come
    // before it.
    static const TBitmapList list = MakeButtonPictures();
    return list;
}

const TBitmapList& YellowPictures()
{
    static const TBitmapList list = MakeYellowPictures();
    return list;
}

const TBitmapList& GhostPictures()
{
    static const TBitmapList list = MakeGhostPictures();
    return list;
}

const QImage& MainWindowPicture()
{
    static const QImage picture = RenderArtwork(QStringLiteral("main_window"), QSize(800, 600));
    return picture;
}

QRegion OutlineOf(const QImage& picture)
{
    // Fully transparent pixels are outside; anti-aliased edges count as inside from half.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QRegion region;
    // Rows are scanned top to bottom, and each run of inside pixels becomes a rectangle one pixel
    // high.
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int runStart = -1;
        // x runs one past the last column so that a run touching the right edge is closed there.
        // Example: alphas 0, 200, 255, 100 give one rectangle from x 1 with width 2, since 100 is
        // under 128.
        for (int x = 0; x <= argb.width(); ++x) {
            const bool inside = x < argb.width() && qAlpha(line[x]) >= 128;
            if (inside && runStart < 0)
                runStart = x;
            else if (!inside && runStart >= 0) {
                region += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return region;
}

const QPixmap& SplashPicture()
{
    static const QPixmap picture = Render(QStringLiteral("splash"), QSize(400, 300));
    return picture;
}

const QPixmap& LoadingSign()
{
    static const QPixmap picture = Render(QStringLiteral("sign_loading"), QSize(33, 49));
    return picture;
}

const QPixmap& DoneSign()
{
    static const QPixmap picture = Render(QStringLiteral("sign_done"), QSize(25, 49));
    return picture;
}

const QPixmap& GaugeTexture()
{
    static const QPixmap picture = Render(QStringLiteral("gauge_texture"), QSize(24, 15));
    return picture;
}

QIcon TrayIconPicture()
{
    QIcon icon;
    // Each size is drawn separately so QIcon can pick the one closest to the size asked for.
    for (int side : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(Render(QStringLiteral("tray_icon"), QSize(side, side)));
    return icon;
}
