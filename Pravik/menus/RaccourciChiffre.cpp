#include "Pravik/menus/RaccourciChiffre.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace pravik {

namespace {

// What the keys that carry `symbole` give alone, without Maj, in the X
// display's keyboard map, as Qt names them in its key events (the upper case
// of their Latin-1 character); nothing on other platforms. Both layouts of a
// two-layout keyboard count ("us,fr"): the core map holds the first two
// groups, a key alone in columns 0 and 2.
QList<Qt::Key> touchesPortant(xcb_keysym_t symbole)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return {};
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> carte(
        xcb_key_symbols_alloc(x11->connection()), &xcb_key_symbols_free);
    const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(carte.get(), symbole), &std::free);
    QList<Qt::Key> touches;
    for (const xcb_keycode_t* code = codes.get(); code && *code != 0; ++code)
        for (const int colonne : {0, 2})
            if (const xcb_keysym_t seul = xcb_key_symbols_get_keysym(carte.get(), *code, colonne);
                seul >= 0x20 && seul <= 0xff)
                touches.append(Qt::Key(QChar::toUpper(char32_t(seul))));
    return touches;
}

}  // namespace

QList<QKeySequence> raccourcisChiffre(Qt::KeyboardModifiers modificateurs, int chiffre)
{
    const auto touche = Qt::Key(Qt::Key_0 + chiffre);
    QList<QKeySequence> raccourcis{QKeySequence(modificateurs | touche),
                                   QKeySequence(modificateurs | Qt::ShiftModifier | touche)};
    // The digit's keysym is its ASCII character.
    for (const Qt::Key seule : touchesPortant(xcb_keysym_t('0' + chiffre)))
        if (const QKeySequence raccourci(modificateurs | seule); !raccourcis.contains(raccourci))
            raccourcis.append(raccourci);
    return raccourcis;
}

}  // namespace pravik
