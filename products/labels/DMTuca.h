#pragma once

#include "data/DataModule.h"
#include "platform/devices/TucaETQ.h"

#include <QString>

// The thermal label printer: its settings come from the workstation's ConfigCaminhos.ini
// ([ConfiguracaoImpEtiqueta]) before every print, so a saved change takes effect at the next
// label. The printer is active only while a print runs.
class TDMTuca : public DataModule
{
    Q_OBJECT
public:
    explicit TDMTuca(QObject *parent = nullptr);
    ~TDMTuca() override;

    void ConfigurarImpressoraEtiqueta();
    void ImprimirEtiquetaComCopiasEAvanco();
    void TesteEtqSimples();
    void TesteEtqCarreiras3Colunas();
    void TesteEtqBloco();
    // The one-column romaneio label from the current row of DMClient2's
    // cdsRelEtiquetaRomaneio.
    void Modelo1ColunaEmpresaFornecedor();

    TTucaETQ TucaETQ;
    QString xCaminho;
    QString sAVANCO;
    QString sCOPIAS;

private:
    bool familiaPpl() const;
    int copias() const;
    int avanco() const;
    // One label of the "Etiqueta Simples" layout.
    void etiquetaSimples(const QString &descricao, const QString &linha2, const QString &codigo,
                         const QString &preco, bool reversa);
};

extern TDMTuca *DMTuca;
