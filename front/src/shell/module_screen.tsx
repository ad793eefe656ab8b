// Screen `module`: the records workspace of one module.
export { ModuleScreen } from '../workspace/module_screen';
