// A stand-in for AppKit's umbrella header, for tools/check-macos-compile.py
// only: the declarations the project's Objective-C++ uses, written as Apple's
// documentation gives them (https://developer.apple.com/documentation/appkit),
// and nothing else. README.md beside this folder says what compiling against it
// shows and what it does not. Never part of a build.
#pragma once

#import <objc/NSObjCRuntime.h>
#import <objc/NSObject.h>

// Core Graphics' geometry (https://developer.apple.com/documentation/corefoundation/cgpoint),
// which Foundation's NSPoint, NSSize and NSRect are on 64-bit macOS.
typedef double CGFloat;
struct CGPoint {
    CGFloat x;
    CGFloat y;
};
struct CGSize {
    CGFloat width;
    CGFloat height;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
};
typedef CGPoint NSPoint;
typedef CGSize NSSize;
typedef CGRect NSRect;

// Foundation's string, made by Qt's QString::toNSString() and by @"" literals.
@interface NSString : NSObject
@end

@class NSWindow;

// https://developer.apple.com/documentation/appkit/nsview
@interface NSView : NSObject
@property(readonly, assign) NSWindow* window;
@property NSRect bounds;
@property(readonly, getter=isFlipped) BOOL flipped;
@end

// https://developer.apple.com/documentation/appkit/nswindow/titlevisibility-swift.enum
// (NS_ENUM(NSInteger, NSWindowTitleVisibility) in the SDK, a Foundation macro.)
enum NSWindowTitleVisibility : NSInteger {
    NSWindowTitleVisible = 0,
    NSWindowTitleHidden = 1,
};

// https://developer.apple.com/documentation/appkit/nswindow
@interface NSWindow : NSObject
@property NSWindowTitleVisibility titleVisibility;
@end

// https://developer.apple.com/documentation/appkit/nsmenuitem
@interface NSMenuItem : NSObject
- (instancetype)initWithTitle:(NSString*)string
                       action:(SEL)selector
                keyEquivalent:(NSString*)charCode;
@property(weak) id target;
@property NSInteger tag;
@property(getter=isEnabled) BOOL enabled;
@end

// https://developer.apple.com/documentation/appkit/nsmenu
@interface NSMenu : NSObject
- (instancetype)initWithTitle:(NSString*)title;
- (void)addItem:(NSMenuItem*)newItem;
@property BOOL autoenablesItems;
- (BOOL)popUpMenuPositioningItem:(NSMenuItem*)item
                      atLocation:(NSPoint)location
                          inView:(NSView*)view;
- (void)cancelTracking;
@end
