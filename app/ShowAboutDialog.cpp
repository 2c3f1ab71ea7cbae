/*
 * Builds a fixed-size about box whose widgets are made in code and whose version line comes from
 * versionText(). The constructor runs setupUi() once, and changeEvent() later renews the window
 * title when the language changes.
 */
#include "app/ShowAboutDialog.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

QString ShowAboutDialog::versionText()
{
    return QStringLiteral("5.2.7234");
}

ShowAboutDialog::ShowAboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
    // Comes after setupUi() because it finds the children by their object names, which are set
    // there.
    QMetaObject::connectSlotsByName(this);
}

void ShowAboutDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ShowAboutDialog"));
    setWindowTitle(tr("关于软件"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Sizes here are fixed pixels, deliberately not passed through the screen scale.
    setFixedSize(480, 320);

    // Passing this installs the layout on the dialog. The labels are children of the dialog too,
    // so Qt deletes them with it and the destructor has nothing to free.
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(20);

    QFont font;
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPointSize(15);

    // This expanding spacer and its twin below the labels share the spare height, which keeps the
    // two lines vertically centred.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    labelSoftwareName = new QLabel(this);
    labelSoftwareName->setObjectName(QStringLiteral("labelSoftwareName"));
    labelSoftwareName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    labelSoftwareName->setFont(font);
    verticalLayout->addWidget(labelSoftwareName);

    labelSoftwareVersion = new QLabel(this);
    labelSoftwareVersion->setObjectName(QStringLiteral("labelSoftwareVersion"));
    labelSoftwareVersion->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    labelSoftwareVersion->setFont(font);
    labelSoftwareVersion->setText(QStringLiteral("KR-Merivo V") + versionText());
    verticalLayout->addWidget(labelSoftwareVersion);

    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void ShowAboutDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The title is the one text here that goes through tr(), so it is set again by hand; the
        // version line is the same in every language.
        setWindowTitle(tr("关于软件"));
        update();
        return;
    }
    QDialog::changeEvent(event);
}
