#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// One page: the PNG file's stem and how to build its widget, afresh for each
// appearance.
struct PagePravik {
    QString nom;
    std::function<QWidget*()> construire;
};

std::vector<PagePravik> pagesPravik();
// The home window and the document window.
std::vector<PagePravik> pagesAccueil();
// The capture assistant's windows.
std::vector<PagePravik> pagesCapture();
// The layers panel.
std::vector<PagePravik> pagesCalques();
// The adjustment sheets of the document window.
std::vector<PagePravik> pagesFeuilles();
