#pragma once

#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>

class ClientDataSet;
class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QDate;
class DataGrid;
class QDialog;
class QDateEdit;
class QTabWidget;
class QWidget;

// A catalogue test on a new database: a second company besides company 1, both with general
// settings, and helpers that write the rows a case needs straight into the database.
class ProductsTest : public DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A sector with one sub-sector per description given (numbered from 1).
    void aSector(int id, const QString &descricao, const QStringList &subSetores = {"GERAL"});
    // A product of sector 1 with a stock row in each company listed; its key from the
    // product generator.
    struct Product
    {
        QString descricao = {};
        QString codbar = {};
        QList<int> empresas = {1, 2};
        QString ativo = "S";
        QString servico = "N";
        int tipo = 1;
        double prVenda = 10;
        QString ref = "";
        int marca = 1;
    };
    int aProduct(const Product &p);
    void aSupplier(int id, const QString &nome, const QString &depositante = "N");
    void aLink(int product, int supplier);
    // A general setting of both companies ("S", "N" or anything).
    void setting(const QString &column, const QVariant &value);

    // The values of one column of a dataset's rows, in order.
    static QStringList column(ClientDataSet *dataSet, const QString &field);
    // A function key (or Esc, Insert...) pressed on the screen where the user is: in the box
    // that has the focus, or on the screen itself when none of its boxes has it.
    static void pressOn(QWidget *screen, int key);
    // A row of a list box chosen as a user does: the list opened with Alt+Down (F4 is the
    // screens' "Visualizar"), the row reached with the arrow keys and taken with Enter.
    static void chooseRow(QComboBox *box, int row);
    // The row of a list box that holds the key given, chosen the same way.
    static void chooseKey(QComboBox *box, const QVariant &key);
    // A date typed digit by digit from the day on, and the box left with Tab.
    static void typeDate(QDateEdit *box, const QDate &date);
    // A page of a tab control opened by a click on its tab.
    static void clickTab(QTabWidget *tabs, QWidget *page);
    // A click on a radio button or check box where it takes clicks, its mark and its text (the
    // middle of a wide one is empty space that does nothing).
    static void clickOption(QAbstractButton *option);
    // A look-up dialog answered as the user answers it: shown, the field chosen, the text
    // typed, "Localizar" clicked and the row found taken with Enter on its grid. Answers the
    // dialog's result, for a modal runner to return.
    static int answerLookup(QDialog *dialog, const QString &campo, const QString &texto);
    // A control of a page that scrolls, scrolled into view as the user does, then clicked.
    static void clickInView(QWidget *control);
    // A click on a cell of a grid or list (scrolled into view first, as the user would).
    static void clickCell(QAbstractItemView *grid, int row, int column = 0);
    // The row of a grid whose field holds the value, picked by a click on it as the user picks
    // it in the list (the cursor first elsewhere, so the click is what moves it). False when
    // the list has no such row or the click did not reach it.
    static bool clickRowOf(DataGrid *grid, const QString &field, const QVariant &value);
    // A value typed into a grid's cell: the cell clicked, its editor opened by typing, the
    // value typed and taken with Enter.
    static void typeInCell(DataGrid *grid, int row, const QString &field, const QString &text);
};
