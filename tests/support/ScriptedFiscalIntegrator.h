#pragma once

#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"

#include <QStringList>

#include <functional>
#include <memory>

// The outside fiscal integrator as a test scripts it: it records every call and the
// parameters, and answers what the test queued. Installed() puts one behind every integrator
// window for the life of the object.
class ScriptedFiscalIntegrator : public INFeIntegrator
{
public:
    QStringList chamadas;
    QStringList parametros;
    QString idKeySistema;
    QStringList ambientes; // "ambiente impressao finalidade tipoEmissao" of each SetEnvironment
    TRetornoAutorizar autorizacao;
    TRetornoEvento evento;
    QString justificativaRecebida;
    // Told what was called when the window that owns the integrator lets it go.
    std::function<void(const ScriptedFiscalIntegrator &)> aoTerminar;

    ~ScriptedFiscalIntegrator() override
    {
        if (aoTerminar)
            aoTerminar(*this);
    }

    void Start() override { chamadas << QStringLiteral("Start"); }
    QString SetIdKeySistema(const QString &idKey) override
    {
        chamadas << QStringLiteral("SetIdKeySistema");
        idKeySistema = idKey;
        return QString();
    }
    void SetEnvironment(int a, int i, int f, int t) override
    {
        const QString texto = QStringLiteral("%1 %2 %3 %4").arg(a).arg(i).arg(f).arg(t);
        ambientes << texto;
        chamadas << QStringLiteral("SetEnvironment ") + texto;
    }
    void SetTipoNota(int tipo) override { chamadas << QStringLiteral("SetTipoNota %1").arg(tipo); }
    void SetNumeroCopias(int) override { chamadas << QStringLiteral("SetNumeroCopias"); }
    QString ConsultarSAT() override
    {
        chamadas << QStringLiteral("ConsultarSAT");
        return QString();
    }
    void ClearParams() override { parametros.clear(); }
    void AddParams(const QString &v) override { parametros << v; }
    bool PreValidar() override
    {
        chamadas << QStringLiteral("PreValidar");
        return true;
    }
    TRetornoAutorizar Autorizar() override
    {
        chamadas << QStringLiteral("Autorizar");
        return autorizacao;
    }
    TRetornoAutorizar Verificar() override
    {
        chamadas << QStringLiteral("Verificar");
        return autorizacao;
    }
    TRetornoEvento CancelarPorEvento(const QString &j) override
    {
        chamadas << QStringLiteral("CancelarPorEvento");
        justificativaRecebida = j;
        return evento;
    }
    TRetornoEvento CartaDeCorrecao() override
    {
        chamadas << QStringLiteral("CartaDeCorrecao");
        return evento;
    }
    void Visualizar() override { chamadas << QStringLiteral("Visualizar"); }
};

// Every integrator window made while this lives gets a scripted integrator answering
// `autorizacao` and `evento`; `ultimo` is the last one made (alive while its window is) and
// `chamadas`/`parametros` what the last one was called with. Opened PDFs are only recorded.
class ScriptedFiscalIntegratorScope
{
public:
    TRetornoAutorizar autorizacao;
    TRetornoEvento evento;
    ScriptedFiscalIntegrator *ultimo = nullptr;
    int criados = 0;
    QStringList abertos;
    QStringList chamadas;
    QStringList parametros;

    ScriptedFiscalIntegratorScope()
    {
        TfProgresso_NFe_NFCe_Vinco::CriarIntegrador = [this] {
            auto i = std::make_unique<ScriptedFiscalIntegrator>();
            ultimo = i.get();
            ++criados;
            i->autorizacao = autorizacao;
            i->evento = evento;
            i->aoTerminar = [this](const ScriptedFiscalIntegrator &feito) {
                if (ultimo == &feito)
                    ultimo = nullptr;
                chamadas = feito.chamadas;
                parametros = feito.parametros;
            };
            return std::unique_ptr<INFeIntegrator>(std::move(i));
        };
        TfProgresso_NFe_NFCe_Vinco::AbrirArquivo = [this](const QString &p) { abertos << p; };
    }
    ~ScriptedFiscalIntegratorScope()
    {
        TfProgresso_NFe_NFCe_Vinco::CriarIntegrador = [] { return std::unique_ptr<INFeIntegrator>(); };
        TfProgresso_NFe_NFCe_Vinco::AbrirArquivo = nullptr;
    }
    ScriptedFiscalIntegratorScope(const ScriptedFiscalIntegratorScope &) = delete;
    ScriptedFiscalIntegratorScope &operator=(const ScriptedFiscalIntegratorScope &) = delete;
};
