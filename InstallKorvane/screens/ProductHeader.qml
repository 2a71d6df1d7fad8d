import QtQuick
import InstallKorvane

// The product's wordmark, 40 points tall, drawn 8 points left of its place;
// an empty row when the image is missing.
Row {
    objectName: "productHeader"
    spacing: 10

    Image {
        visible: status === Image.Ready
        source: Images.url(Theme.productWordmark)
        height: 40
        width: implicitHeight > 0 ? implicitWidth * height / implicitHeight : 0
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        transform: Translate {
            x: -8
        }
        Accessible.role: Accessible.Graphic
        Accessible.name: Product.name
    }
}
