#pragma once

#include <QDialog>

struct BannerSettings;
class ColorGrid;
class PositionBox;
class QLineEdit;
class QPushButton;
class SpinEdit;
class TForm1;

// The banner's settings dialog. Its controls edit the current BannerSettings
// as they change, so the banner's tick sees message, size, step and position
// at once; "Uygula" pushes everything to the banner, "Kaydet" writes the file.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    TForm2(BannerSettings& settings, const QString& settingsPath, TForm1& form1);

public slots:
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void setKeyboardOrder();
    void connectEditors();
    void showSettings();
    void readSpinBoxes();

    BannerSettings& m_settings;
    QString m_settingsPath;
    TForm1& m_form1;
    QLineEdit* m_edit1 = nullptr;
    SpinEdit* m_cSpinEdit1 = nullptr;
    SpinEdit* m_cSpinEdit2 = nullptr;
    SpinEdit* m_cSpinEdit3 = nullptr;
    PositionBox* m_comboBox1 = nullptr;
    ColorGrid* m_cColorGrid1 = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
};
