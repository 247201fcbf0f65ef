// The password tool's window: the database folder, the operation (add, change or delete the
// password) and the three password fields.
#pragma once

#include "tools/password/HWDatabaseController.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

// Declares the controller for the password tool's window. It holds pointers to the database-path
// field, the folder-select and execute buttons, the three password fields and the operation button
// group. It also records the chosen operation and the control that last got focus, and it owns a
// database controller.
class QButtonGroup;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class HWMainWindowController : public QObject {
    Q_OBJECT
public:
    // kNoOperation is zero and is the starting value of _iPwdOperationType.
    enum Operation { kNoOperation = 0, kAddPassword = 1, kChangePassword = 2, kDeletePassword = 3 };
    static constexpr int kMaxPasswordLength = 16;
    inline static const QString kHelpAnchor = QStringLiteral("db_pass_ope.html");
    inline static const QString kDeleteQuestionKey = QStringLiteral("IDS_MSG_CONFIRM_DEL_PWD");

    // `dbController` empty: the window makes its own.
    explicit HWMainWindowController(std::unique_ptr<HWDatabaseController> dbController = nullptr);
    ~HWMainWindowController() override;

    QWidget* window() const { return m_window; }
    // The control that was last given the keyboard focus.
    QWidget* firstResponder() const { return m_firstResponder; }
    int operationType() const { return _iPwdOperationType; }

    void awakeFromNib();
    void applicationDidFinishLaunching();
    void doChangeOperationType();
    void doExecuteBtn();
    void doHelp();
    void doSelectDBFilePath();
    void onSelectDBFilePath(const QList<QUrl>& urls);
    void initDBPathTextField();
    void updateControlStatus();
    void updateOperationBtnStatus();
    void updatePwdTextStatus();
    void updateExecuteBtnStatus();
    void updateFirstResponder();
    bool validateBeforeDoExecute();

    // Widget pointers are public and start null.
    QLineEdit* _dbPathTextField = nullptr;
    QPushButton* _btnSelectPLDB = nullptr;
    QPushButton* _executeBtn = nullptr;
    QLineEdit* _newPwdTextField = nullptr;
    QLineEdit* _oldPwdTextField = nullptr;
    QLineEdit* _verifyPwdTextField = nullptr;
    QButtonGroup* _operationBtn = nullptr;

private:
    // Takes a plain int tag rather than an Operation.
    QRadioButton* operationCell(int tag) const;
    void selectOperationCell(int tag);
    void focus(QWidget* widget);

    QWidget* m_window = nullptr;
    // Starts null, so firstResponder() returns null until it is assigned.
    QWidget* m_firstResponder = nullptr;
    QFormLayout* m_passwordFields = nullptr;
    // Held by unique_ptr, so the database controller is destroyed with this object.
    std::unique_ptr<HWDatabaseController> _dbController;
    bool _isHasPassword = false;
    // Starts at kNoOperation and is exposed read-only through operationType().
    int _iPwdOperationType = kNoOperation;
};
