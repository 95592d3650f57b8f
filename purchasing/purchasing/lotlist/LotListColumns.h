#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace grid {
class BandedTableView;
}

// The bands and columns of the lot list's grid, with their captions in the three
// languages of the dispatcher (Portuguese, Spanish, English).
class LotListColumns {
public:
    struct Band {
        QStringList captions;
    };
    struct Column {
        int band;
        const char* field;
        QStringList captions;  // empty: a hidden column the colour rule reads
        int width;
    };

    static const std::vector<Band>& bands();
    static const std::vector<Column>& columns();

    // Adds the bands and columns to an empty view, in Portuguese.
    static void build(grid::BandedTableView& view);
    // Captions of the language (1 Portuguese, 2 Spanish, 3 English; others Portuguese).
    static void translate(grid::BandedTableView& view, int language);
};
