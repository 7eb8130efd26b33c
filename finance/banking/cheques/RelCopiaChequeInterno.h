#pragma once

#include "core/FormBaseRelatorio.h"

#include <QDate>
#include <QDateTime>

// An own cheque on paper: its file copy with the control fields (RLReport, also the plain
// print without the copy's header), the cheque book sheet (RLReport1) or the bank's printed
// form (RLReportItau). The amount goes in words; the due date and "Pré datado para :" print
// only for a cheque dated after the moment of printing.
class TfRelCopiaChequeInterno : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCopiaChequeInterno(QObject *owner = nullptr);

    Report::Definition RLReport1;
    Report::Definition RLReportItau;

    QString sValorExtenso;
    QString sDataLinha;
    QString sDia, sMes, sAno;
    bool bPreDatado = false;

    // The copy (with its header) or the plain print of the cheque (ValorPorExtensoCheque, no
    // header nor footer). False when the cheque was not found.
    bool PrepararCopia(int idTalao, int idCheque, bool copia);
    // The sheet of the cheque book, or the bank's form.
    bool PrepararFolha(int idTalao, int idCheque, bool formulario);
    // The sheet and form line: 23 blanks, "(" words ") " and "* " filling, cut at 140.
    static QString LinhaExtensoFolha(double valor);
    const Report::Definition &layout() const;
    Report::Document RenderizarEscolhido() const { return Report::render(layout()); }
    void Visualizar(QWidget *parent = nullptr) const;

private:
    bool selecionar(int idTalao, int idCheque);
    void chequeBand(Report::Definition &r, bool folha, double dx, double dy);
    Report::Band *m_cabecalhoCopia = nullptr;
    int m_layout = 0;
};
