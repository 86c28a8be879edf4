// The HEIC reader against what libheif hands over. libheif's functions that
// give and take back nclx colour profiles are wrapped here (this program's
// definitions come before the library's) to follow each profile handed over.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <libheif/heif.h>
#include <set>

#include "engine/fichiers/CodecImage.h"

using namespace moteur;

namespace {

int profilsDonnes = 0;
std::set<heif_color_profile_nclx*> profilsGardes;  // handed over, not freed yet

template <typename F>
F vraie(const char* nom)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nom));
}

// A 16×16 HEIC whose only colour profile is nclx with colour primaries 3, a
// value the standard reserves: libheif refuses it, profile in hand.
QByteArray heicPrimairesReservees()
{
    heif_image* image = nullptr;
    heif_image_create(16, 16, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, 16, 16, 8);
    int pas = 0;
    uint8_t* plan = heif_image_get_plane(image, heif_channel_interleaved, &pas);
    std::fill(plan, plan + 16 * pas, uint8_t(128));

    heif_context* contexte = heif_context_alloc();
    heif_encoder* encodeur = nullptr;
    heif_context_get_encoder_for_format(contexte, heif_compression_HEVC, &encodeur);
    heif_encoding_options* options = heif_encoding_options_alloc();
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    nclx->color_primaries = heif_color_primaries_ITU_R_BT_709_5;
    options->output_nclx_profile = nclx;
    options->macOS_compatibility_workaround_no_nclx_profile = 0;
    heif_context_encode_image(contexte, image, encodeur, options, nullptr);
    QByteArray octets;
    heif_writer ecrivain{1, [](heif_context*, const void* donnees, size_t taille, void* vers) {
                             static_cast<QByteArray*>(vers)->append(static_cast<const char*>(donnees),
                                                                     qsizetype(taille));
                             return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                         }};
    heif_context_write(contexte, &ecrivain, &octets);
    heif_nclx_color_profile_free(nclx);
    heif_encoding_options_free(options);
    heif_encoder_release(encodeur);
    heif_context_free(contexte);
    heif_image_release(image);

    const qsizetype boite = octets.indexOf("nclx");
    if (boite >= 0)
        octets[boite + 5] = 3;  // big-endian colour_primaries right after the type
    return octets;
}

}  // namespace

extern "C" {

heif_error heif_image_handle_get_nclx_color_profile(const heif_image_handle* poignee, heif_color_profile_nclx** profil)
{
    static const auto f = vraie<heif_error (*)(const heif_image_handle*, heif_color_profile_nclx**)>(
        "heif_image_handle_get_nclx_color_profile");
    const heif_error erreur = f(poignee, profil);
    if (*profil) {
        ++profilsDonnes;
        profilsGardes.insert(*profil);
    }
    return erreur;
}

void heif_nclx_color_profile_free(heif_color_profile_nclx* profil)
{
    static const auto f = vraie<void (*)(heif_color_profile_nclx*)>("heif_nclx_color_profile_free");
    profilsGardes.erase(profil);
    f(profil);
}

}  // extern "C"

TEST(CodecHeif, EveryColourProfileLibheifHandsOverIsFreed)
{
    const QByteArray heic = heicPrimairesReservees();
    ASSERT_TRUE(heic.contains("nclx"));
    profilsDonnes = 0;
    const auto image = CodecImage::image(heic);
    ASSERT_TRUE(image) << image.erreur().message.toStdString();
    EXPECT_EQ(profilsDonnes, 1);
    EXPECT_TRUE(profilsGardes.empty());
}
