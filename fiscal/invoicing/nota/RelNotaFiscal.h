#pragma once

#include "core/FormBaseRelatorio.h"

// The nota mirror: three layouts over the nota's item rows (dsRel, one row per item carrying
// the header): "Espelho da Nota" (RLReport), "Dados para Conferência" (RLReportConferencia,
// landscape, the products in detail) and "Listagem Simples" (RLListagemSimples). The caller
// fills the instalments memo rlFaturas and previews the layout chosen.
class TfRelNotaFiscal : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelNotaFiscal(QObject *owner = nullptr);

    Report::Definition RLReportConferencia;
    Report::Definition RLListagemSimples;
    QString rlSistema1;
    Report::Memo *rlFaturas = nullptr;
    Report::Memo *rlFaturasConferencia = nullptr;

    // The preview of one of the layouts, modal.
    static void Previsualizar(const Report::Definition &layout, QWidget *parent = nullptr);

private:
    void montarCabecalhoNota(Report::Band &band, double largura, bool completo);
};
