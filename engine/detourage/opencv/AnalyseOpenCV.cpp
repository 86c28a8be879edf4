// The subject-lifting module: the network and the edge refinement, with
// OpenCV. Built as a shared module the engine reads on first use.
#include "engine/detourage/AnalyseReseau.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <limits>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <opencv2/core/utility.hpp>
#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/detourage/opencv/AffinageBords.h"
#include "engine/detourage/opencv/DecoupageOpenCV.h"

namespace moteur {

namespace {

// The network's input side, and the statistics of the photographs it learnt
// from, per R, G, B channel.
constexpr int cote = 320;
constexpr std::array<float, 3> moyenne{0.485f, 0.456f, 0.406f};
constexpr std::array<float, 3> ecartType{0.229f, 0.224f, 0.225f};
// The contrast curve applied to the network's answer: below `plancher` is
// background, from `plancher + etendue` on is subject.
constexpr float plancher = 0.1f;
constexpr float etendue = 0.5f;
// The size of the copy the analysis works on: whatever the picture's size, the
// network and the edge refinement see the same picture, and only its
// reduction and the mask's enlargement visit every pixel.
constexpr double pixelsAnalyses = 250'000;
// The margin the network's input gets on every side, as a share of the
// picture's side, mirroring what lies inside the frame. The network learnt
// that a salient object stands clear of the frame: a subject cut by the
// frame's edge (a sofa entering from the left, a bust on the bottom edge) it
// would mostly drop, keeping what stands clear (the head). Mirrored, the
// subject continues beyond the edge and stands whole in the middle. But a
// subject that runs across the whole picture (shoulders from the left edge
// to the right one) becomes an endless band in the mirrors, which the
// network takes for ground: the picture is also shown as it is framed (see
// partiesAuBord).
constexpr double partMarge = 0.1;
// The recut by colours (see recouperParCouleurs): the answer from which a
// pixel starts on the subject's side, the band around the answer above
// `seuilBande` where pixels may change sides, as a share of the picture's
// shorter side, and the rounds of learning the colours. The network fills the
// gaps of a thin subject (the wall between a plant's stems, inside a chair's
// back) with a hesitant answer: started on the subject's side, that wall
// would teach the subject's colours the wall's, and stay. So a pixel starts
// as subject only where the network is sure, and the colours decide the
// rest. More rounds carve finer but drift apart from one size of the picture
// to another as the models settle on different local optima.
constexpr float seuilSujet = 0.9f;
constexpr double partBande = 0.03;
constexpr float seuilBande = 0.02f;
constexpr int iterationsCouleurs = 3;
// The colours' first grouping (see modeleCouleurs): how many pixels of a side
// it looks at, at most, and how many draws of its starting points it tries.
constexpr int pixelsGroupes = 4000;
constexpr int essaisGroupes = 16;
// What the first look is taken to be sure of, where the second one starts
// from and what it must carry on.
constexpr float seuilPremierRegard = 0.5f;
// The second look (see suiteDuSujet): where it starts, as a share of the
// height of what the network was sure of, counted from its top; the blur
// that closes the holes its answer leaves and the gap a part it finds may
// leave to what the first look was sure of, as shares of the picture's
// shorter side; from what blurred answer a pixel continues the subject, and
// from what answer it is sure; the least a part must add, as a share of
// what the first look was sure of; and how far apart (Bhattacharyya
// distance of their colour histograms) a part that runs into the view's
// sides and the background must be.
constexpr double partDebutSecondRegard = 0.75;
constexpr double partLissageSuite = 0.02;
constexpr double partEcartSuite = 0.1;
constexpr float seuilSuite = 0.3f;
constexpr float seuilSuiteSure = 0.5f;
constexpr double partSuiteMinimale = 0.2;
constexpr double distanceCouleursMinimale = 0.3;
// The mirrored margins the second look's strip is shown with, once each, as
// shares of its sides (see reponseSurBande).
constexpr std::array<double, 2> partsMargeSecondRegard{0.1, 0.2};

// A lifting allocates and frees tens of megabytes, in blocks of a few hundred
// kilobytes (the network's working buffers) to a few megabytes (the edge
// refinement's planes). By default the C library hands each freed block back
// to the system and the next call faults in fresh zeroed pages: a third of a
// lifting. The freed blocks are kept for the next ones instead, up to 32 MB
// a block (the larger, whole pictures, still go back at once) and 64 MB left
// unused at the heap's end.
void garderLesBlocsLiberes()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

cv::Mat vueOpenCV(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   std::size_t(image.bytesPerLine()));
}

// `m` brought to `taille`: each side that shrinks averages the pixels it
// gathers (sampling some of them would show the analysis a different picture
// at each size of the same scene), each side that grows is interpolated.
cv::Mat redimensionnee(const cv::Mat& m, cv::Size taille)
{
    const cv::Size reduite(std::min(m.cols, taille.width), std::min(m.rows, taille.height));
    cv::Mat petite = m;
    if (reduite != m.size())
        cv::resize(m, petite, reduite, 0, 0, cv::INTER_AREA);
    if (reduite == taille)
        return petite;
    cv::Mat grande;
    cv::resize(petite, grande, taille, 0, 0, cv::INTER_LINEAR);
    return grande;
}

// The picture reduced to about `pixelsAnalyses` pixels (a smaller one as it
// is), keeping its proportions.
cv::Mat copieAnalysee(const QImage& image)
{
    const double echelle = std::min(1.0, std::sqrt(pixelsAnalyses / (double(image.width()) * image.height())));
    const cv::Size taille(std::max(1, int(std::lround(image.width() * echelle))),
                          std::max(1, int(std::lround(image.height() * echelle))));
    return redimensionnee(vueOpenCV(image), taille);
}

// Where the analysed copy lies in the picture the network sees, its margins
// included.
cv::Rect placeDansLEntree(cv::Size copie, double partMarge)
{
    return {int(std::lround(partMarge * copie.width)), int(std::lround(partMarge * copie.height)), copie.width,
            copie.height};
}

// The picture as the network takes it: the copy with its mirrored margins
// (`partMarge` of its sides), 320 by 320, top row first, as R, G, B planes divided by the picture's
// brightest component and standardised. Nothing for a black or transparent
// picture, where there is nothing to see.
std::optional<cv::Mat> entreeReseau(const cv::Mat& copie, double partMarge)
{
    const cv::Rect place = placeDansLEntree(copie.size(), partMarge);
    cv::Mat encadree;
    cv::copyMakeBorder(copie, encadree, place.y, place.y, place.x, place.x, cv::BORDER_REFLECT);
    const cv::Mat petite = redimensionnee(encadree, cv::Size(cote, cote));
    int maximum = 0;
    for (int y = 0; y < cote; ++y)
        for (const cv::Vec4b& p : cv::Mat_<cv::Vec4b>(petite.row(y)))
            maximum = std::max({maximum, int(p[0]), int(p[1]), int(p[2])});
    if (maximum == 0)
        return std::nullopt;
    cv::Mat entree({1, 3, cote, cote}, CV_32F);
    float* plans = entree.ptr<float>();
    for (int y = 0; y < cote; ++y) {
        const auto* ligne = petite.ptr<cv::Vec4b>(y);
        for (int x = 0; x < cote; ++x)
            for (int c = 0; c < 3; ++c)  // memory order is B, G, R, A
                plans[(c * cote + y) * cote + x] = (ligne[x][2 - c] / float(maximum) - moyenne[c]) / ecartType[c];
    }
    return entree;
}

// GrabCut's labels for a picture of `sujet`'s size: the pixels of `sujet`
// (non-zero) start on the subject's side, the others of `bande` on the
// background's, those beyond `bande` stay background, and those of `sur`
// stay subject.
cv::Mat etiquettesDeDepart(const cv::Mat& sujet, const cv::Mat& bande, const cv::Mat& sur)
{
    cv::Mat etiquettes(sujet.size(), CV_8U, cv::Scalar(cv::GC_PR_BGD));
    etiquettes.setTo(cv::GC_PR_FGD, sujet);
    etiquettes.setTo(cv::GC_BGD, bande == 0);
    etiquettes.setTo(cv::GC_FGD, sur);
    return etiquettes;
}

// GrabCut's model of the colours of the pixels of `couleurs` (8-bit BGR) where
// `cote` is non-zero: a mixture of `composantes` Gaussians, each one over a
// group of those colours. The model decides where the pixels the network
// hesitated on go (the dark tyre round a wheel, whose colour the subject has
// nowhere else): whether the background gives such colours a group of their
// own or folds them into another one sends them to one side or the other.
// GrabCut's own start groups them by k-means from a single draw of starting
// points, drawn by how far each colour lies from those drawn before: a pixel
// more or less on a side, or the grain a reduction averaged a little more,
// draws other points and settles on another grouping, and the same picture
// at 1 and at 12 Mpx loses its tyres at one size only. The grouping kept is
// the tightest of several draws, the same at any size. A regular sample of a
// few thousand pixels tells the colours apart as well as all of them, and
// keeps the draws cheap; GrabCut's rounds then learn from every pixel.
cv::Mat modeleCouleurs(const cv::Mat& couleurs, const cv::Mat& cote, int composantes)
{
    const int pas = std::max(1, (cv::countNonZero(cote) + pixelsGroupes - 1) / pixelsGroupes);
    std::vector<cv::Vec3f> echantillons;
    int rang = 0;
    for (int y = 0; y < couleurs.rows; ++y) {
        const auto* ligne = couleurs.ptr<cv::Vec3b>(y);
        const uchar* dedans = cote.ptr<uchar>(y);
        for (int x = 0; x < couleurs.cols; ++x)
            if (dedans[x] && rang++ % pas == 0)
                echantillons.emplace_back(ligne[x]);
    }
    cv::Mat groupes;
    cv::kmeans(cv::Mat(int(echantillons.size()), 3, CV_32F, echantillons.data()), composantes, groupes,
               cv::TermCriteria(cv::TermCriteria::COUNT, 10, 0), essaisGroupes, cv::KMEANS_PP_CENTERS);
    // The layout GrabCut reads: the weights, then the means, then the
    // covariances of the components.
    cv::Mat modele = cv::Mat::zeros(1, (1 + 3 + 9) * composantes, CV_64F);
    double* poids = modele.ptr<double>();
    double* moyennes = poids + composantes;
    double* covariances = moyennes + 3 * composantes;
    for (int k = 0; k < composantes; ++k) {
        double nombre = 0;
        cv::Vec3d somme;
        cv::Matx33d produits;
        for (std::size_t i = 0; i < echantillons.size(); ++i)
            if (groupes.at<int>(int(i)) == k) {
                const cv::Vec3d c = echantillons[i];
                nombre += 1;
                somme += c;
                produits += c * c.t();
            }
        if (nombre == 0)
            continue;
        poids[k] = nombre / double(echantillons.size());
        const cv::Vec3d moyenne = somme / nombre;
        cv::Matx33d covariance = produits * (1 / nombre) - moyenne * moyenne.t();
        // A group of one flat colour: GrabCut's own learning widens it so.
        if (cv::determinant(covariance) <= std::numeric_limits<double>::epsilon())
            covariance += cv::Matx33d::eye() * 0.01;
        std::copy_n(moyenne.val, 3, moyennes + 3 * k);
        std::copy_n(covariance.val, 9, covariances + 9 * k);
    }
    return modele;
}

// `reponse` (floats from 0 to 1) recut by the colours of `copie`: each pixel
// goes to the subject or to the background by how well its colour fits
// either one's colours, and how its neighbours went (GrabCut). The answer
// only starts it: where it is sure of the subject, the subject's colours are
// learnt; elsewhere, the background's; what lies beyond a band around the
// answer stays background. So a patch of wall the network filled in
// between the stems of a plant, or a pelt's part it left out, goes the way
// its colours say.
//
// The colours are learnt on a copy of half the size, the pixels then cut
// once more on the copy itself by what was learnt. The colours learnt are
// the steadier at half the size (at full size, the wall the network saw
// between a plant's stems stays with the subject), but the cut there merges
// a spotted pelt's legs and edges into grass of the same spots; at full
// size, the same colours tell them apart. The result is 0 or 1, softened
// afterwards by the edges' refinement.
//
// The pixels of `suite` (see suiteDuSujet) above `seuilSuiteSure` stay
// subject: the part the network found at its second look has the colours of
// the ground (a jumper knitted in the wallpaper's hues), which would win it
// back at once; kept, it teaches the subject its colours, and the cut brings
// in what joins it (the neck between the jumper and the head).
void recouperParCouleurs(const cv::Mat& copie, cv::Mat& reponse, const cv::Mat& suite)
{
    const cv::Size moitie((copie.cols + 1) / 2, (copie.rows + 1) / 2);
    cv::Mat couleursMoitie, reponseMoitie, suiteMoitie;
    cv::cvtColor(redimensionnee(copie, moitie), couleursMoitie, cv::COLOR_BGRA2BGR);
    cv::resize(reponse, reponseMoitie, moitie, 0, 0, cv::INTER_AREA);
    cv::resize(suite, suiteMoitie, moitie, 0, 0, cv::INTER_AREA);
    const int rayon = std::max(1, int(std::lround(partBande * std::min(moitie.width, moitie.height))));
    cv::Mat bandeMoitie;
    cv::dilate(reponseMoitie > seuilBande, bandeMoitie,
               cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * rayon + 1, 2 * rayon + 1)));
    cv::Mat etiquettesMoitie =
        etiquettesDeDepart(reponseMoitie >= seuilSujet, bandeMoitie, suiteMoitie >= seuilSuiteSure);
    // Each side's colours are a mixture of five; a side of fewer pixels has
    // nothing to learn (and nothing to recut: no subject, or no background).
    constexpr int composantes = 5;
    const cv::Mat sujetDit = (etiquettesMoitie == cv::GC_PR_FGD) | (etiquettesMoitie == cv::GC_FGD);
    const int pixelsSujet = cv::countNonZero(sujetDit);
    if (pixelsSujet < composantes || int(etiquettesMoitie.total()) - pixelsSujet < composantes)
        return;
    // The colour models start from k-means, drawn from the thread's generator:
    // the same picture must get the same mask whatever ran before on the thread.
    cv::theRNG().state = 0x12345678;
    cv::Mat modeleFond = modeleCouleurs(couleursMoitie, ~sujetDit, composantes);
    cv::Mat modeleSujet = modeleCouleurs(couleursMoitie, sujetDit, composantes);
    cv::grabCut(couleursMoitie, etiquettesMoitie, cv::Rect(), modeleFond, modeleSujet, iterationsCouleurs,
                cv::GC_EVAL);

    const cv::Mat sujetMoitie = (etiquettesMoitie == cv::GC_FGD) | (etiquettesMoitie == cv::GC_PR_FGD);
    cv::Mat sujetDepart, bande;
    cv::resize(sujetMoitie, sujetDepart, copie.size(), 0, 0, cv::INTER_NEAREST);
    cv::resize(bandeMoitie, bande, copie.size(), 0, 0, cv::INTER_NEAREST);
    cv::Mat etiquettes = etiquettesDeDepart(sujetDepart, bande, suite >= seuilSuiteSure);
    // With the colours learnt, one round settles the cut. It runs within the
    // band's bounds, and the row of background around them that its edge
    // pixels lean on: beyond, all is background already, and the cut's graph
    // stays small.
    const cv::Rect cadre =
        (cv::boundingRect(bande) + cv::Size(2, 2) - cv::Point(1, 1)) & cv::Rect(cv::Point(), copie.size());
    cv::Mat couleurs, etiquettesCadre = etiquettes(cadre);
    cv::cvtColor(copie(cadre), couleurs, cv::COLOR_BGRA2BGR);
    cv::grabCut(couleurs, etiquettesCadre, cv::Rect(), modeleFond, modeleSujet, 1, cv::GC_EVAL_FREEZE_MODEL);
    const cv::Mat sujet = (etiquettes == cv::GC_FGD) | (etiquettes == cv::GC_PR_FGD);
    sujet.convertTo(reponse, CV_32F, 1.0 / 255);
}

// The network's answer (`carte`, for the input made by entreeReseau) on the
// picture `vue` it was given, its margins left out, as floats from 0 to 1.
cv::Mat reponseSur(const cv::Mat& carte, cv::Size vue, double partMarge)
{
    const cv::Rect place = placeDansLEntree(vue, partMarge);
    cv::Mat encadree;
    cv::resize(cv::Mat(cote, cote, CV_32F, const_cast<float*>(carte.ptr<float>())), encadree,
               cv::Size(vue.width + 2 * place.x, vue.height + 2 * place.y), 0, 0, cv::INTER_LINEAR);
    return encadree(place).clone();
}

// `reponse`, the answer on the picture with its mirrored margins, with the
// parts of `telleQuelle`, the answer on the picture as it is framed, that
// run into the frame's edges and meet what `reponse` was sure of: a subject
// touching the edges is a subject (the shoulders of a close portrait, which
// the mirrors made a band of ground). Only those: shown without margins, the
// network also marks what stands clear in the picture (a painting on the
// wall, a row of cushions), which the mirrors rightly made ground. When the
// mirrors left it sure of nothing, the picture as framed is all there is to
// go by: on a ground of leaves, the mirrored leaves all around can swallow a
// frog of their colours that the network finds at once in the frame alone.
void ajouterPartiesAuBord(cv::Mat& reponse, const cv::Mat& telleQuelle)
{
    const cv::Mat sur = reponse > seuilPremierRegard;
    if (cv::countNonZero(sur) == 0) {
        reponse = telleQuelle;
        return;
    }
    cv::Mat parties, boites, centres;
    const int nombre =
        cv::connectedComponentsWithStats(telleQuelle > seuilPremierRegard, parties, boites, centres, 8, CV_32S);
    for (int partie = 1; partie < nombre; ++partie) {
        const cv::Rect boite(boites.at<int>(partie, cv::CC_STAT_LEFT), boites.at<int>(partie, cv::CC_STAT_TOP),
                             boites.at<int>(partie, cv::CC_STAT_WIDTH), boites.at<int>(partie, cv::CC_STAT_HEIGHT));
        if (boite == (boite & cv::Rect(1, 1, reponse.cols - 2, reponse.rows - 2)))
            continue;  // clear of the edges
        const cv::Mat dedans = parties(boite) == partie;
        if (cv::countNonZero(dedans & sur(boite)) == 0)
            continue;
        cv::Mat ici = reponse(boite);
        cv::Mat(cv::max(ici, telleQuelle(boite))).copyTo(ici, dedans);
    }
}

// Where the network looks a second time, on the analysed copy: from three
// quarters down what it was sure of (`reponse` above one half) to the bottom
// of the picture, across its width. Nothing when it was sure of nothing, when
// what lies below is too thin a strip to show it anything, or when the strip
// holds too little beyond the frame of what it was sure of for any part it
// found there to count (see partiesProlongeant): a subject standing on the
// bottom edge across most of the width (a bicycle, a close portrait's
// shoulders) leaves a look at it nothing to add.
std::optional<cv::Rect> secondRegard(const cv::Mat& reponse)
{
    const cv::Mat sur = reponse > seuilPremierRegard;
    const cv::Rect cadre = cv::boundingRect(sur);
    if (cadre.empty())
        return std::nullopt;
    const int haut = cadre.y + int(std::lround(partDebutSecondRegard * cadre.height));
    const cv::Rect vue(0, haut, reponse.cols, reponse.rows - haut);
    if (vue.height < std::min(reponse.cols, reponse.rows) / 5)
        return std::nullopt;
    const double horsDuCadre = vue.area() - (vue & cadre).area();
    if (horsDuCadre < partSuiteMinimale * cv::countNonZero(sur))
        return std::nullopt;
    return vue;
}

// The colours of the pixels of `a` and those of `b` (masks on `copie`) as
// far apart as their histograms are, from 0 (the same) to 1.
double distanceCouleurs(const cv::Mat& copie, const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat couleurs;
    cv::cvtColor(copie, couleurs, cv::COLOR_BGRA2BGR);
    const int canaux[] = {0, 1, 2}, cases[] = {8, 8, 8};
    const float plage[] = {0, 256};
    const float* plages[] = {plage, plage, plage};
    cv::Mat histogrammeA, histogrammeB;
    cv::calcHist(&couleurs, 1, canaux, a, histogrammeA, 3, cases, plages);
    cv::calcHist(&couleurs, 1, canaux, b, histogrammeB, 3, cases, plages);
    return cv::compareHist(histogrammeA, histogrammeB, cv::HISTCMP_BHATTACHARYYA);
}

// The parts of the second look's answer (`lissee`, on `vue`) that carry on
// what the first look was sure of (`sur`), as a mask on the analysed copy:
// those found near it (`disque` is the gap allowed: the network seldom
// marks the neck between a jumper and a face), beyond its frame (inside,
// the first look saw the whole and knows better: the shadow below a
// teapot), and large beside it (not the blur of an edge the first look
// drew). Those standing clear of the view's left and right sides go to
// `libres`, the others to `auxCotes`.
struct Parties {
    cv::Mat libres, auxCotes;
};
Parties partiesProlongeant(const cv::Mat& lissee, const cv::Mat& sur, cv::Rect vue, const cv::Mat& disque)
{
    cv::Mat parties;
    const int nombre = cv::connectedComponents(lissee > seuilSuite, parties, 8, CV_32S);
    cv::Mat presDuSur, horsDuCadre(sur.size(), CV_8U, cv::Scalar(255));
    cv::dilate(sur, presDuSur, disque);
    horsDuCadre(cv::boundingRect(sur)).setTo(0);
    const double minimum = partSuiteMinimale * cv::countNonZero(sur);
    Parties prolongeant{cv::Mat::zeros(sur.size(), CV_8U), cv::Mat::zeros(sur.size(), CV_8U)};
    for (int partie = 1; partie < nombre; ++partie) {
        const cv::Mat dedans = parties == partie;
        if (cv::countNonZero(dedans & presDuSur(vue)) == 0)
            continue;
        const cv::Mat ajoutee = dedans & horsDuCadre(vue);
        if (cv::countNonZero(ajoutee) < minimum)
            continue;
        const cv::Rect boite = cv::boundingRect(dedans);
        const bool libre = boite.x > 0 && boite.br().x < vue.width;
        (libre ? prolongeant.libres : prolongeant.auxCotes)(vue).setTo(255, ajoutee);
    }
    return prolongeant;
}

// What the network's second look adds to the subject on `copie`, as floats from
// 0 to 1: sure from `seuilSuiteSure` on, faint (`seuilSuite`) where the colours
// are to decide (empty: nothing). The network answers for the most salient
// thing it sees and lets the rest go: a child's face before a wallpaper takes
// all of its answer, and the jumper below, knitted in the wallpaper's hues,
// gets none, whatever the framing. Shown the part below the face only, it finds
// the jumper. `reponse` is the first look's answer on the copy, `seconde` the
// second's on `vue`, blurred whole to close the holes the part's pattern leaves
// in it. What it finds counts where it carries on the first look. A part that
// stands clear of the view's sides is a body below what the first look saw
// (the jumper), whatever its colours: the network found it where the colours
// could not, and they have no say. A part that runs into the sides can be the
// ground the strip shows (shown a strip of dry grass below a spotted cat, or
// the bricks beside a woman's waist, the network can mark them): it counts
// only where its colours set it apart from the background.
cv::Mat suiteDuSujet(const cv::Mat& copie, const cv::Mat& reponse, const cv::Mat& seconde, cv::Rect vue)
{
    const int cotePetit = std::min(copie.cols, copie.rows);
    cv::Mat lissee;
    cv::GaussianBlur(seconde, lissee, cv::Size(), partLissageSuite * cotePetit);
    const int ecart = std::max(1, int(std::lround(partEcartSuite * cotePetit)));
    const cv::Mat disque = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * ecart + 1, 2 * ecart + 1));
    const cv::Mat sur = reponse > seuilPremierRegard;
    const auto [libres, auxCotes] = partiesProlongeant(lissee, sur, vue, disque);
    cv::Mat ajout = libres;
    if (cv::countNonZero(auxCotes) > 0 &&
        distanceCouleurs(copie, auxCotes, (reponse < plancher) & ~auxCotes) >= distanceCouleursMinimale)
        ajout |= auxCotes;
    if (cv::countNonZero(ajout) == 0)
        return {};
    // Around the part, as far as the gap allowed, the subject continues
    // faintly: within the colour cut's reach, the colours decide the neck
    // between the part and what the first look was sure of, and the edges
    // the second look drew short (a shoulder).
    cv::Mat autour;
    cv::dilate(ajout, autour, disque);
    cv::Mat suite = cv::Mat::zeros(copie.size(), CV_32F);
    suite.setTo(seuilSuite, autour & ~sur);
    cv::Mat(cv::min(lissee / seuilSuiteSure, 1.0)).copyTo(suite(vue), ajout(vue));
    return suite;
}

// The answers of the network's two looks (the second one's possibly
// empty) brought together on the analysed copy, sharpened by the contrast
// curve and brought onto the copy's edges, as 8-bit samples.
cv::Mat reponseAffinee(cv::Mat reponse, const cv::Mat& suite, const cv::Mat& copie)
{
    cv::Mat couleurs;
    cv::cvtColor(copie, couleurs, cv::COLOR_BGRA2BGR);
    couleurs.convertTo(couleurs, CV_32FC3, 1.0 / 255);
    // The curve first: the filter then works on what will be the mask, and a
    // faint answer the curve drops (a shadow, a reflection) cannot come back.
    reponse = cv::min(cv::max((reponse - plancher) / etendue, 0.0), 1.0);
    const cv::Mat suiteOuRien = suite.empty() ? cv::Mat::zeros(copie.size(), CV_32F) : suite;
    reponse = cv::max(reponse, suiteOuRien);
    recouperParCouleurs(copie, reponse, suiteOuRien);
    affinerBords(couleurs, reponse);
    cv::Mat echantillons;
    reponse.convertTo(echantillons, CV_8U, 255);  // rounds and saturates
    return echantillons;
}

// The network, read on first use; a missing or unreadable model is logged
// once and then every answer is nothing.
class AnalyseOpenCV final : public AnalyseReseau {
public:
    explicit AnalyseOpenCV(QString cheminModele) : cheminModele_(std::move(cheminModele))
    {
        garderLesBlocsLiberes();
        // Before the module's first OpenCV call: the backend is not to be
        // changed while a loop may run.
        DecoupageOpenCV::installe();
    }

    std::optional<QImage> reponse(const QImage& image, int coeurs) override
    {
        const cv::Mat copie = copieAnalysee(image);
        auto reponse = reponseSurVue(copie, coeurs, partMarge);
        if (!reponse)
            return std::nullopt;
        if (const auto telleQuelle = reponseSurVue(copie, coeurs, 0))
            ajouterPartiesAuBord(*reponse, *telleQuelle);
        const cv::Mat echantillons = affineeApresSecondRegard(copie, *reponse, coeurs);
        QImage petite(echantillons.cols, echantillons.rows, QImage::Format_Grayscale8);
        for (int y = 0; y < echantillons.rows; ++y)
            std::copy_n(echantillons.ptr<uchar>(y), echantillons.cols, petite.scanLine(y));
        return petite;
    }

    // The interpolation gives the mask its soft edges.
    void agrandir(const QImage& reponse, QImage& gris) override
    {
        const cv::Mat petite(reponse.height(), reponse.width(), CV_8UC1, const_cast<uchar*>(reponse.constBits()),
                             std::size_t(reponse.bytesPerLine()));
        cv::Mat grand(gris.height(), gris.width(), CV_8UC1, gris.bits(), std::size_t(gris.bytesPerLine()));
        cv::resize(petite, grand, grand.size(), 0, 0, cv::INTER_LINEAR);
    }

private:
    // The first look's `reponse` on `copie` refined, with what the second
    // look adds. Most pictures gain nothing from the second look: their
    // answer refined without it is made on a thread of its own while the
    // network looks again (the colour cut runs on one core, the network on
    // all of them), and made again only when the second look adds a part.
    cv::Mat affineeApresSecondRegard(const cv::Mat& copie, const cv::Mat& reponse, int coeurs)
    {
        const auto vue = secondRegard(reponse);
        if (!vue)
            return reponseAffinee(reponse, {}, copie);
        // The refining writes into the answer it is given: a copy of its own.
        auto sansSuite = std::async(std::launch::async, [&copie, propre = reponse.clone()] {
            return reponseAffinee(propre, {}, copie);
        });
        cv::Mat suite;
        if (const auto seconde = reponseSurBande(copie(*vue), coeurs))
            suite = suiteDuSujet(copie, reponse, *seconde, *vue);
        if (suite.empty())
            return sansSuite.get();
        return reponseAffinee(reponse, suite, copie);  // the answer without the part is waited for on the way out
    }

    // The network's answer on `bande`, the strip of its second look. A body
    // in the strip (a coat below a face) runs into the picture's bottom edge,
    // and a subject cut by the frame the network takes for ground, keeping
    // what stands clear of it (the neck). The mirrored margins that make it
    // whole at the first look are a few rows on a strip several times as wide
    // as it is high: the strip is shown above its own mirror image instead,
    // where a body it cuts stands whole in the middle. On such a strip, a
    // body patterned like the ground around it is found whole at one framing
    // and only at its neck at the next: the answer is the mean of the answers
    // with margins of two widths, steadier than either. Nothing when one of
    // them is nothing.
    std::optional<cv::Mat> reponseSurBande(const cv::Mat& bande, int coeurs)
    {
        cv::Mat avecReflet;
        cv::copyMakeBorder(bande, avecReflet, 0, bande.rows, 0, 0, cv::BORDER_REFLECT | cv::BORDER_ISOLATED);
        cv::Mat somme = cv::Mat::zeros(avecReflet.size(), CV_32F);
        for (const double marge : partsMargeSecondRegard) {
            const auto reponse = reponseSurVue(avecReflet, coeurs, marge);
            if (!reponse)
                return std::nullopt;
            somme += *reponse;
        }
        return cv::Mat(somme(cv::Rect(0, 0, bande.cols, bande.rows)) / double(partsMargeSecondRegard.size()));
    }

    // The network's answer on `vue` shown with margins of `partMarge` (see
    // reponseSur); nothing for a black or transparent picture, or when the
    // network is missing or fails.
    std::optional<cv::Mat> reponseSurVue(const cv::Mat& vue, int coeurs, double partMarge)
    {
        const auto entree = entreeReseau(vue, partMarge);
        if (!entree)
            return std::nullopt;
        cv::Mat carte;
        {
            const std::lock_guard verrou(verrou_);
            Reseau* r = reseau();
            if (!r)
                return std::nullopt;
            // OpenCV sizes its workers once, when it starts; the engine follows the
            // cores the process may use now.
            if (DecoupageOpenCV::installe().fils() != coeurs)
                cv::setNumThreads(coeurs);
            try {
                r->net.setInput(*entree);
                carte = r->net.forward(r->sortie).clone();
            } catch (const cv::Exception& e) {
                qWarning("Détourage : échec de l'analyse (%s)", e.what());
                return std::nullopt;
            }
        }
        if (carte.total() != std::size_t(cote) * cote || carte.type() != CV_32F) {
            qWarning("Détourage : réponse du modèle d'une forme inattendue");
            return std::nullopt;
        }
        return reponseSur(carte, vue.size(), partMarge);
    }

    struct Reseau {
        cv::dnn::Net net;
        // The fused output, the network's finest answer; the others are its
        // intermediate side outputs.
        std::string sortie;
    };

    // The network once loaded, or nothing when it cannot be. Called with the
    // lock held.
    Reseau* reseau()
    {
        if (essaye_)
            return reseau_.get();
        essaye_ = true;
        QFile fichier(cheminModele_);
        if (!fichier.open(QIODevice::ReadOnly)) {
            qWarning("Détourage indisponible : modèle %s illisible (%s)", qPrintable(cheminModele_),
                     qPrintable(fichier.errorString()));
            return nullptr;
        }
        const QByteArray octets = fichier.readAll();
        try {
            auto charge = std::make_unique<Reseau>();
            charge->net = cv::dnn::readNetFromONNX(octets.constData(), std::size_t(octets.size()));
            const auto sorties = charge->net.getUnconnectedOutLayersNames();
            if (charge->net.empty() || sorties.empty())
                throw cv::Exception(cv::Error::StsError, "réseau vide", __func__, __FILE__, __LINE__);
            charge->sortie = sorties.front();
            reseau_ = std::move(charge);
        } catch (const cv::Exception& e) {
            qWarning("Détourage indisponible : modèle %s refusé (%s)", qPrintable(cheminModele_), e.what());
        }
        return reseau_.get();
    }

    const QString cheminModele_;
    std::mutex verrou_;
    bool essaye_ = false;
    std::unique_ptr<Reseau> reseau_;
};

}  // namespace

}  // namespace moteur

extern "C" Q_DECL_EXPORT moteur::AnalyseReseau* pravikCreerAnalyseReseau(const QString& cheminModele)
{
    return new moteur::AnalyseOpenCV(cheminModele);
}
