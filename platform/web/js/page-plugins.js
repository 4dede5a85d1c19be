// The page's plug-in classes, by the Java class names the app reaches them by.
import { planRendererClass } from './plan-renderer.js';

export function definePagePlugins(plugins, module) {
  plugins.define('com.nimbrel.layout2d.LayoutDraw2D', planRendererClass(module));
}
