#pragma once

#include "core/FormBaseRelatorio.h"

#include <QDate>
#include <QList>

class QWidget;

// The rent receipt from DM_Imob_Client.cdsRelRecibo, in three layouts: after a payment on the
// receivable screen (RLReport, one copy), a receipt not yet paid to be signed when the money
// comes in (RLReport1, the company's and the customer's copies side by side) and a paid one
// from the customer registry (RLReport2, two copies side by side). Each copy closes with the
// customer, the sum with its amount in words, the month it pays (the month before the first
// row's due date), the property, the dates and the company.
class TfRelReciboAluguel : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelReciboAluguel(QObject *owner = nullptr);

    Report::Definition RLReport1, RLReport2;

    // One copy's labels that the before-print handlers fill from the rows.
    struct Via
    {
        Report::Label *tipoImovel = nullptr;
        Report::Label *cliente = nullptr;
        Report::Label *soma = nullptr;
        Report::Element *extenso = nullptr; // a label, or a memo in RLReport1
        Report::Label *mesRef = nullptr;
        Report::Label *endereco = nullptr;
        Report::Label *vencimento = nullptr;
        Report::Label *pagamento = nullptr; // none where it is filled in by hand
        Report::Label *empresa = nullptr, *enderecoEmpresa = nullptr, *municipio = nullptr;
    };

    Report::Label *rlValorExtenso = nullptr, *rlMesRef = nullptr;
    Report::Label *RLLabel37 = nullptr, *RLLabel46 = nullptr;
    QList<Via> viasRLReport, viasRLReport1, viasRLReport2;

    // The month a due date pays: the month before it, as "MM/yyyy" (10 March 2024 gives
    // "02/2024", and so does 31 March 2024).
    static QString MesReferencia(const QDate &vencimento);

    // Fills the labels of a layout's copies from the rows: called before the layout prints.
    void RLReportBeforePrint();
    void RLReport1BeforePrint();
    void RLReport2BeforePrint();

    // Renders layout 0 (RLReport), 1 (RLReport1) or 2 (RLReport2).
    Report::Document RenderizarLayout(int layout);
    // Previews the layout modally.
    void Visualizar(int layout, QWidget *parent = nullptr);

private:
    void preencher(const QList<Via> &vias, const QString &campoSoma);
};
