import QtQuick
import InstallKorvane

// The progress bar in the shape of the maker's wordmark: the dim wordmark
// across the whole bar, the bright one revealed from the left up to `value`,
// and a blinking block caret just right of the bright edge while under way.
// Its width is set by the caller; its height follows the artwork's 648 : 338.
Item {
    id: bar

    // 0 shows nothing bright, 1 (or more) all of it; not clamped.
    property real value
    // Where the fill is on its way to, which screen readers are told: a
    // caller that animates `value` gives the animation's end here.
    property real settledValue: value
    // The two wordmarks, looked up by name; the bar draws neither unless both load.
    property url dimImage: Images.url("velsor-wordmark-dim")
    property url brightImage: Images.url("velsor-wordmark-white")

    // How much of the bright wordmark shows: none for a negative or NaN value.
    readonly property real revealedWidth: bar.value * bar.width >= 0 ? bar.value * bar.width : 0
    // Set by a caller that moves the bar in steps, which keeps it out of its
    // layer (below) all the while, rather than leave and enter it again
    // around each step: each costs a slow frame.
    property bool stepping: false
    // Whether the bright part has moved within the last tenth of a second.
    readonly property bool gliding: settling.running
    readonly property bool caretShown: bar.value > 0.001 && bar.value < 0.999 && blink.lit

    // Whether the caret is lit at `seconds` since 2001-01-01 00:00:00 UTC: in the
    // even 0.45 s steps of that clock.
    function litAt(seconds: real): bool {
        return Math.trunc(seconds / 0.45) % 2 === 0;
    }

    implicitWidth: 300
    implicitHeight: bar.width * 338 / 648
    height: bar.width * 338 / 648

    // At rest, the two wordmarks are drawn into one layer, which is drawn
    // again only when the bright part changes, rather than both images
    // resampled and blended on every frame the dot field asks for. The layer
    // spans whole pixels and is drawn 1:1, unfiltered, so it shows exactly
    // what was drawn into it; the bar keeps its own size. While the bright
    // part glides, a layer drawn again on every frame would cost far more
    // than the images drawn directly, so there is none.
    Item {
        id: artwork
        objectName: "artwork"

        // Qt sizes a layer's texture as its item's size rounded up to whole
        // points, times the pixel ratio: whole points that are whole pixels
        // too make the texture exactly as large as the item on the window.
        function wholePixels(points: real): real {
            const ratio = Screen.devicePixelRatio;
            const first = Math.ceil(points);
            for (let size = first; size < first + 16; ++size) {
                if (Math.abs(size * ratio - Math.round(size * ratio)) < 1e-6)
                    return size;
            }
            return first;
        }

        width: artwork.wholePixels(bar.width)
        height: artwork.wholePixels(bar.height)
        visible: dim.status === Image.Ready && bright.status === Image.Ready
        layer.enabled: !bar.gliding && !bar.stepping
        layer.smooth: false

        Image {
            id: dim
            objectName: "dim"

            width: bar.width
            height: bar.height
            source: bar.dimImage
            fillMode: Image.Stretch
            // Decoded at the drawn size (times the screen's density, from the
            // @2x file where there is one), so it is resampled once and stays crisp.
            sourceSize.width: Math.ceil(bar.width)
            sourceSize.height: Math.ceil(bar.height)
        }

        Item {
            id: reveal
            objectName: "reveal"

            width: Math.min(bar.revealedWidth, bar.width)
            height: bar.height
            clip: true

            Image {
                id: bright
                objectName: "bright"

                width: bar.width
                height: bar.height
                source: bar.brightImage
                fillMode: Image.Stretch
                sourceSize.width: Math.ceil(bar.width)
                sourceSize.height: Math.ceil(bar.height)
            }
        }
    }

    // What screen readers find: a progress bar from 0 to 1 over the whole bar.
    SpokenProgressBar {
        objectName: "spokenBar"

        anchors.fill: parent
        name: qsTr("Progress")
        spokenValue: bar.settledValue
        Accessible.role: Accessible.ProgressBar
    }

    Rectangle {
        id: caret
        objectName: "caret"

        x: Number.isFinite(bar.value) ? bar.value * bar.width + 2 : 2
        y: bar.height * 0.2
        width: 6
        height: bar.height * 0.52
        color: Theme.paper
        antialiasing: true
        // On or off at once, never faded.
        opacity: bar.caretShown ? 1 : 0
    }

    onRevealedWidthChanged: settling.restart()

    Timer {
        id: settling
        interval: 100
    }

    // The blink's timeline: lit on the even 0.45 s steps of the absolute clock,
    // running only while a caret can show. On starting it shows the step the
    // clock is in; each tick falls on the next step's boundary and shows the
    // step it was due for, however late it comes, so the rhythm never slips.
    Timer {
        id: blink

        objectName: "blink"

        property bool lit: bar.litAt(Date.now() / 1000 - 978307200)

        // Where the next tick falls, from the step it shows.
        function follow(step: int) {
            blink.lit = bar.litAt((step + 0.5) * 0.45);
            const now = Date.now() / 1000 - 978307200;
            blink.interval = Math.max(1, Math.ceil(((step + 1) * 0.45 - now) * 1000));
        }

        repeat: true
        running: bar.value > 0.001 && bar.value < 0.999
        onRunningChanged: {
            if (blink.running)
                blink.follow(Math.floor((Date.now() / 1000 - 978307200) / 0.45));
        }
        onTriggered: blink.follow(Math.round((Date.now() / 1000 - 978307200) / 0.45))
    }
}
