#pragma once

#include "core/FormBaseConsulta.h"

// "Consulta Notas Fiscais de Entrada": finds the company's notas of one operation by access
// key, number, partner or CNPJ, to pick one to reference. The caller sets sTipoOperacao, shows
// the dialog modally and, when Confirmou, reads the current row of
// invoicingData().cdsNotaFiscalRel_Resumido.
class TfConsNotasFiscaisEntrada : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsNotasFiscaisEntrada(QWidget *owner = nullptr);

    QString sTipoOperacao;

    // The column a search-field entry compares ("" when the entry names none).
    static QString ColunaDoCampo(const QString &campo);

public slots:
    void bbLocalizarClick() override;
};
