pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import InstallKorvane
import Fixtures

TestCase {
    name: "Ready"
    when: windowShown
    visible: true
    width: 700
    height: 440

    Component {
        id: contentView
        ContentView {}
    }

    function init(): void {
        Fixture.reset();
    }

    function test_sentence_data(): var {
        return [{
                "tag": "no Premiere Pro",
                "folders": [],
                "sentence": "Adds the Korvane panel to Adobe Premiere Pro 2027 or newer."
            }, {
                "tag": "one",
                "folders": ["Adobe Premiere Pro 2025"],
                "sentence": "Adds the Korvane panel to Adobe Premiere Pro 2025."
            }, {
                "tag": "several, the greatest named",
                "folders": ["Adobe Premiere Pro 2025", "Adobe Premiere Pro 2026", "Adobe Premiere Pro 2024"],
                "sentence": "Adds the Korvane panel to Adobe Premiere Pro 2026."
            }];
    }
    function test_sentence(data: var): void {
        Fixture.useApplications(data.folders);
        const view = createTemporaryObject(contentView, this);
        const sentence = findChild(view, "sentence");
        compare(sentence.text, data.sentence);
        compare(sentence.Accessible.name, data.sentence);
        compare(findChild(view, "install").title, "Install");
        compare(findChild(view, "footer").text, "Free, and it stays on your computer.");
    }
}
