#pragma once
#include "data/database_care.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class RunCancel;
class TForm_Dados;

// The windows of the data's safety, one task each: a backup of the database into a file
// ("Cópia de Segurança"), the database replaced by a backup ("Restaurar Cópia") and the
// engine's validation ("Verificar Base de Dados"). Each runs on the database the data module
// uses, with progress, and a run that can be stopped has "Cancelar".
class TForm_Seguranca : public QDialog
{
    Q_OBJECT
public:
    enum class Task
    {
        Backup,
        Restore,
        Check,
    };

    TForm_Seguranca(Task task, TForm_Dados& dados, QWidget* parent = nullptr);

    QLabel* LAB_Explicacao;
    // The backup file (Backup and Restore only).
    QLineEdit* LED_Arquivo = nullptr;
    QPushButton* BIB_Procurar = nullptr;
    QLabel* LAB_Andamento;
    QProgressBar* PGB_Andamento;
    QPushButton* BIB_Executar;
    QPushButton* BIB_Cancelar;

protected:
    void reject() override;

private:
    void procurar();
    void executar();
    // Runs `work` with progress shown and the other windows busy; false when it failed (the
    // message was shown) or was stopped.
    bool run(const std::function<void(const DatabaseCare::Progress&)>& work, bool stoppable);
    void mostra(const QString& text);
    void copia();
    void restaura();
    void verifica();

    Task m_task;
    TForm_Dados& m_dados;
    RunCancel* m_execucao = nullptr;
    bool m_running = false;
};

// The openers: each shows its window modally on the parent and frees it.
void openCopiaSeguranca(QWidget* parent);
void openRestauraCopia(QWidget* parent);
void openVerificaBase(QWidget* parent);

// The start-up's care of the data (DatabaseCare::atStart), its progress in a small window.
void cuidaDadosAoIniciar(const QString& programFolder);
