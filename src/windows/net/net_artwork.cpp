/*
 * Draws the client server window's button pictures and its background from named artwork
 * templates, once per process. MakeNetButtonPictures fills NetImage::Count slots with a plain
 * plate, then overwrites the slots the window uses: each button gets an idle and a hover picture,
 * the two 40 x 40 buttons also a pressed one, and the arrows a dimmed one as well. Both public
 * functions keep their result in a function-local static, so every call returns the same object.
 * Each first registers the Qt resource through InitNetArtworkResource before rendering.
 */
#include "windows/net/net_artwork.h"

#include "widgets/artwork.h"

// The static's initializer runs only on the first call, and C++ makes that initialization
// thread-safe, so the resource is registered exactly once however often this is called.
static void InitNetArtworkResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(net_artwork);
        return true;
    }();
    (void)done;
}

namespace {
// The three colour strings substituted into a template: body, outline and the drawn symbol.
struct Look {
    const char* fill;
    const char* rim;
    const char* glyph;
};
// kDim is used only for the arrows' UpIdle and DownIdle pictures; the other three looks give every
// button its idle, hover and pressed states.
constexpr Look kIdle{"#FBAD2E", "#8D5010", "#271D52"};
constexpr Look kOver{"#FFE07A", "#C0282D", "#C0282D"};
constexpr Look kPressed{"#E8950F", "#8D5010", "#FFF6C8"};
constexpr Look kDim{"#6A7FA8", "#3B4A6B", "#9FB0CF"};

// Maps each template placeholder to its value; the shape string is passed through unchanged as
// path data.
ArtworkFill Fill(const Look& look, const char* shape)
{
    return {{QStringLiteral("FILL"), QLatin1String(look.fill)},
            {QStringLiteral("RIM"), QLatin1String(look.rim)},
            {QStringLiteral("GLYPH"), QLatin1String(look.glyph)},
            {QStringLiteral("SHAPE"), QLatin1String(shape)}};
}

// Rendering one shape with different looks gives a button's states; for example kPower at 40 x 40
// in kIdle, kOver and kPressed makes Connect, ConnectOver and ConnectPressed.
QPixmap Round(const char* shape, QSize size, const Look& look)
{
    return QPixmap::fromImage(RenderArtwork(QStringLiteral("net_round_button"), size, Fill(look, shape)));
}

QPixmap Arrow(bool up, const Look& look)
{
    // Up and down arrows differ only in this triangle; both render at 14 x 32.
    const char* shape = up ? "M7 10 L12 20 L2 20 Z" : "M7 22 L12 12 L2 12 Z";
    return QPixmap::fromImage(RenderArtwork(QStringLiteral("net_arrow"), QSize(14, 32), Fill(look, shape)));
}

constexpr const char* kPlus = "M25 14 V35 M14.5 24.5 H35.5";
constexpr const char* kMinus = "M14.5 24.5 H35.5";
constexpr const char* kSendOne = "M13 24.5 H33 M26 17 L34 24.5 L26 32";
constexpr const char* kSendAll = "M12 18 L20 24.5 L12 31 M22 18 L30 24.5 L22 31 M32 18 L40 24.5 L32 31";
constexpr const char* kCloseOne = "M18 17.5 L32 31.5 M32 17.5 L18 31.5";
constexpr const char* kCloseAll = "M16 13 L30 27 M30 13 L16 27 M14 36 H36";
constexpr const char* kClose = "M16.5 16 L33.5 33 M33.5 16 L16.5 33";
constexpr const char* kPower = "M25 12 V25 M17 17 A11 11 0 1 0 33 17";
constexpr const char* kReConnect = "M35 20 A11 11 0 1 0 36 29 M35 12 V20 H27";

// Every index from 0 to 138 starts as a copy of the plate, so numbers not named in NetImage still
// hold a picture. Each index passed to set is at most 118, below the 139 slots.
TBitmapList MakeNetButtonPictures()
{
    InitNetArtworkResource();
    // closeSize is one pixel taller than small; it is used only for Close and CloseOver.
    const QSize small(22, 22), closeSize(22, 23), large(40, 40);
    const QPixmap plate = QPixmap::fromImage(RenderArtwork(QStringLiteral("net_plate"), small));
    std::vector<QPixmap> pictures(NetImage::Count, plate);
    auto set = [&](int index, QPixmap picture) { pictures[size_t(index)] = std::move(picture); };
    using namespace NetImage;
    set(CloseOver, Round(kClose, closeSize, kOver));
    set(Close, Round(kClose, closeSize, kIdle));
    set(ReConnectPressed, Round(kReConnect, large, kPressed));
    set(ReConnectOver, Round(kReConnect, large, kOver));
    set(ReConnect, Round(kReConnect, large, kIdle));
    set(UserMinusOver, Round(kMinus, small, kOver));
    set(UserMinus, Round(kMinus, small, kIdle));
    set(UserPlusOver, Round(kPlus, small, kOver));
    set(UserPlus, Round(kPlus, small, kIdle));
    set(ConnectPressed, Round(kPower, large, kPressed));
    set(ConnectOver, Round(kPower, large, kOver));
    set(Connect, Round(kPower, large, kIdle));
    set(CloseAll, Round(kCloseAll, small, kIdle));
    set(CloseAllOver, Round(kCloseAll, small, kOver));
    set(CloseSelect, Round(kCloseOne, small, kIdle));
    set(CloseSelectOver, Round(kCloseOne, small, kOver));
    set(SendAll, Round(kSendAll, small, kIdle));
    set(SendAllOver, Round(kSendAll, small, kOver));
    set(SendSelect, Round(kSendOne, small, kIdle));
    set(SendSelectOver, Round(kSendOne, small, kOver));
    set(DownIdle, Arrow(false, kDim));
    set(Down, Arrow(false, kIdle));
    set(DownOver, Arrow(false, kOver));
    set(UpIdle, Arrow(true, kDim));
    set(Up, Arrow(true, kIdle));
    set(UpOver, Arrow(true, kOver));
    // Added in index order, so position i in the list holds the picture for NetImage number i.
    TBitmapList list;
    for (const QPixmap& picture : pictures)
        list.Add(picture);
    return list;
}
}  // namespace

// Built on the first call; the returned reference stays valid until the program ends.
const TBitmapList& NetButtonPictures()
{
    static const TBitmapList list = MakeNetButtonPictures();
    return list;
}

// Rendered once at 942 x 353, on first use.
const QPixmap& NetWindowBackground()
{
    InitNetArtworkResource();
    static const QPixmap picture = QPixmap::fromImage(RenderArtwork(QStringLiteral("net_background"), QSize(942, 353)));
    return picture;
}
