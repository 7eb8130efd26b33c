#pragma once

#include <QList>
#include <QString>

class DecimalEdit;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

// Filters the sales and commission report screens read alike.

// The code typed in a filter as a whole number, or nothing ("*" or any text that is no number:
// no filter then).
QString codigoNumerico(const QLineEdit *edit);

// The "Filtro Status Cupom" choice (0 none, 1 open sales, 2 closed ones): its condition on CU and
// the words the period caption gives it.
QString condicaoStatusCupom(int escolha);
QString legendaStatusCupom(int escolha);

// "Atenção...\rNenhum registro a ser visualizado.", after bringing the program to the front:
// what a sales report screen says when its query found nothing to preview.
void avisaNenhumRegistroVisualizado();

// The mark-up filter of the sales report screens: "Filtrar por Mark-up", the two bounds in
// percent (-500 and 1000 at first) and "Tirar Mark-Up acima do Relatório", with the captions
// "Mark-Up entre ", "%  e  " and "% ". The bounds and the exclusion box show only while the
// filter is checked. The bounds go into a condition as the numbers the edits hold, never as
// their text.
class FiltroMarkup
{
public:
    explicit FiltroMarkup(QWidget *parent);

    QHBoxLayout *layout; // the row of controls, for the screen to place
    QCheckBox *cboxMarkup;
    DecimalEdit *edtMarkupInicio, *edtMarkupFim;
    QCheckBox *cboxMarkupTiraDoRel;
    // The six controls that show with the check box.
    QList<QWidget *> dependentes;

    // Shows the six controls exactly while the filter is checked.
    void cboxMarkupClick();
    // The bounds as a condition reads them.
    QString inicioSql() const;
    QString fimSql() const;
    // " and  (P.MARK_UP BETWEEN a and b) ", NOT BETWEEN when the exclusion box is checked;
    // nothing while the filter is not checked.
    QString condicaoIntervalo() const;
};

// The same choice over invoices (1 in edition, 2 closed): its condition on NF.
QString condicaoStatusNota(int escolha);
