#include "catalogue/ui/section_chooser.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "base/screen_layout.h"
#include "base/texts.h"
#include "base/ui/qt_user_interface.h"
#include "catalogue/section_listing.h"

namespace varenzo {

SectionChooser::SectionChooser(CatalogueState& state, CoefficientTableMode& coefficientTable,
                               QWidget* parent)
    : QDialog(parent), state_(state), coefficientTable_(coefficientTable) {
    setWindowTitle(tr("Scelta canale"));
    sectionList = new QListWidget(this);
    sectionList->setFont(QFont(QStringLiteral("Courier New"), 10));
    familyGroup = new QGroupBox(tr("Scegli il tipo"), this);
    families = new QButtonGroup(this);
    int index = 0;
    for (const QString& caption : {tr("Ovoidali"), tr("Rettangolari"), tr("Trapezoidali"),
                                   tr("Circolari"), tr("Speciali"), tr("Sezioni rilevate")}) {
        families->addButton(new QRadioButton(caption, familyGroup), index++);
    }
    // A family click only shows that family's list: the selection changes with a pick.
    connect(families, &QButtonGroup::idClicked, this, [this](int family) {
        if (family != shownFamily_) {
            shownFamily_ = family;
            fillSectionList();
        }
    });
    manningButton = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogInfoView),
                                    tr("n formula di Manning"), this);
    bazinButton = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogInfoView),
                                  tr("gamma formula di Bazin"), this);
    confirmButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("&Uscita"), this);
    cancelButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("&Annulla"), this);
    cancelButton->setAutoDefault(false);
    connect(confirmButton, &QPushButton::clicked, this, &SectionChooser::onConfirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Return and a double-click confirm the line, as "&Uscita" does; the coefficient tables
    // open only when asked for.
    confirmButton->setDefault(true);
    manningButton->setAutoDefault(false);
    bazinButton->setAutoDefault(false);
    connect(sectionList, &QListWidget::itemDoubleClicked, this, &SectionChooser::onConfirm);
    connect(manningButton, &QPushButton::clicked, this, &SectionChooser::onManningTable);
    connect(bazinButton, &QPushButton::clicked, this, &SectionChooser::onBazinTable);
}

void SectionChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        prepare();
    }
}

void SectionChooser::prepare() {
    layOut(coverScreen(this));
    // The window opens on the selected section, its line picked and in view.
    shownFamily_ = static_cast<int>(state_.SelectedSection.family);
    families->button(shownFamily_)->setChecked(true);
    fillSectionList();
    sectionList->setFocus();
}

void SectionChooser::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut(size());
}

void SectionChooser::layOut(QSize size) {
    const int W = size.width();
    const int H = size.height();
    const Rect list{1, 2, part(0.6, W), part(0.8, H)};
    const Rect group{list.right() + 5, list.top, part(0.2, W), part(0.3, H)};
    // The two coefficient buttons would reach past the screen's right edge: they keep within it.
    const int buttonsLeft = group.right() + 5;
    const Rect manning{buttonsLeft, list.top, std::min(part(0.2, W), W - 2 - buttonsLeft),
                       part(0.1, H)};
    const Rect bazin{manning.left, manning.bottom() + 5, manning.width, manning.height};
    const Rect exit{group.left, group.bottom() + 5, part(0.1, W), part(0.1, H)};
    const Rect cancel{exit.right() + 5, exit.top, exit.width, exit.height};
    for (auto [w, r] : {std::pair<QWidget*, Rect>{sectionList, list},
                        {familyGroup, group},
                        {manningButton, manning},
                        {bazinButton, bazin},
                        {confirmButton, exit},
                        {cancelButton, cancel}}) {
        w->setGeometry(r.left, r.top, r.width, r.height);
    }
    const int itemHeight = (group.height - 24) / SectionFamilyCount;
    for (int i = 0; i < SectionFamilyCount; ++i) {
        families->button(i)->setGeometry(8, 20 + i * itemHeight, group.width - 16, itemHeight);
    }
}

void SectionChooser::fillSectionList() {
    sectionList->clear();
    codes_.clear();
    const auto family = static_cast<SectionFamily>(shownFamily_);
    for (const auto& line : sectionListLines(state_.SectionTables, family)) {
        sectionList->addItem(toQt(line.text));
        codes_.push_back(line.code);
    }
    if (family != state_.SelectedSection.family) {
        return;
    }
    const auto selected = std::ranges::find(codes_, state_.SelectedSection.code);
    if (selected != codes_.end() && state_.SelectedSection.code >= 1) {
        sectionList->setCurrentRow(static_cast<int>(selected - codes_.begin()));
        sectionList->scrollToItem(sectionList->currentItem(), QAbstractItemView::PositionAtCenter);
    }
}

void SectionChooser::onConfirm() {
    // Only a section's line is a pick; the header line or no line leaves the selection as it was.
    const int row = sectionList->currentRow();
    const bool picked = row >= 1 && sectionList->item(row)->isSelected();
    if (!picked) {
        reject();
        return;
    }
    state_.selectEntry(static_cast<SectionFamily>(shownFamily_),
                       codes_.at(static_cast<std::size_t>(row)));
    accept();
}

void SectionChooser::openCoefficients(CoefficientTableMode table) {
    coefficientTable_ = table;
    if (QDialog* viewer = coefficientViewer_ ? coefficientViewer_() : nullptr) {
        viewer->exec();
    }
}

void SectionChooser::onManningTable() {
    openCoefficients(CoefficientTableMode::Manning);
}
void SectionChooser::onBazinTable() {
    openCoefficients(CoefficientTableMode::Bazin);
}

} // namespace varenzo
