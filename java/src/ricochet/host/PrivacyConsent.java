package ricochet.host;

import java.util.Objects;
import java.util.function.Consumer;

/**
 * The privacy consent the app asks for on its first launch, before any ad network starts (stores in China
 * refuse an app whose ad SDK starts earlier). Plain Java, so that it is tested on the desktop; the activity
 * supplies where the answer is kept (its shared preferences) and the dialog.
 *
 * <p>An acceptance is remembered and not asked again; a refusal closes the app and is not remembered, so the
 * next launch asks again (a player who refused can still change their mind). Clearing the app's data forgets
 * the acceptance with the rest. UI thread only.
 */
public final class PrivacyConsent {

    /** Where the answer is kept. */
    public interface Answers {
        boolean accepted();

        void rememberAccepted();
    }

    /** Shows the consent dialog (the policy's text and link, accept and refuse) and hands the choice over once. */
    public interface Dialog {
        void ask(Consumer<Boolean> choice);
    }

    private final Answers answers;
    private final Dialog dialog;
    private final Runnable onAccepted;
    private final Runnable onRefused;
    private boolean answered;

    /** {@code onAccepted} starts the ad network; {@code onRefused} closes the app. */
    public PrivacyConsent(Answers answers, Dialog dialog, Runnable onAccepted, Runnable onRefused) {
        this.answers = Objects.requireNonNull(answers);
        this.dialog = Objects.requireNonNull(dialog);
        this.onAccepted = Objects.requireNonNull(onAccepted);
        this.onRefused = Objects.requireNonNull(onRefused);
    }

    /** At the app's start: goes on at once when the player accepted before, otherwise asks. */
    public void start() {
        if (answers.accepted()) {
            onAccepted.run();
            return;
        }
        dialog.ask(this::answered);
    }

    private void answered(Boolean accepted) {
        if (answered) return;  // a dialog that reports twice (both buttons, a dismiss) counts once
        answered = true;
        if (Boolean.TRUE.equals(accepted)) {
            answers.rememberAccepted();
            onAccepted.run();
        } else {
            onRefused.run();
        }
    }
}
