#pragma once

class QTimer;
class QWidget;

namespace receiving {

/** The main screen's signal that issued transfers wait for one of the user's locations: each tick asks the
 *  database and shows and blinks the acknowledgement button while some wait, and hides it otherwise. The button
 *  stays hidden until the first tick. */
class AcknowledgeNotifier {
public:
    /** button: the main screen's cmdAcknowledge; blink: its tmrBlinkAcknowledge. */
    AcknowledgeNotifier(QWidget& button, QTimer& blink);

    /** True when at least one issued transfer waits for a location of the user. A database error is shown in the
     *  main screen's error box, after which the program ends. */
    bool checkAcknowledge();
    /** The tick: shows and blinks the button while transfers wait, hides it and stops blinking otherwise. */
    void tmrAcknowledge_Timer();
    /** One blink: light green and white take turns; any other colour stays. */
    void tmrBlinkAcknowledge_Timer();

private:
    QWidget& m_button;
    QTimer& m_blink;
};

} // namespace receiving
